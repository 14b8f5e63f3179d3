// The component model of the window: plain C++ objects that hold every text the program
// shows, run change handlers synchronously, and carry failures the way the program needs
// them. A renderer draws them and feeds user input back; it keeps no state of its own.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TForm;

enum TBevelKind { bkNone, bkLowered, bkRaised, bkFlat };

using TColor = unsigned int;
constexpr TColor clWindow = 0x80000005;  // the system's window colour
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clBtnFace = 0x8000000F;

using TNotifyEvent = std::function<void()>;

// The application object: the default error display for failures that escape a handler.
class TApplication {
 public:
  // Shows a failure's message; the program shows a message box, tests install a recorder.
  std::function<void(const std::string& message)> OnException;
  void ShowException(const std::exception& e);
  void HandleException();  // shows the exception being handled
  std::string Title;
};
TApplication& Application();

class TComponent {
 public:
  TComponent(TForm* owner, std::string name);
  virtual ~TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  TForm* Owner() const { return owner_; }

 protected:
  // Runs a handler the way the platform does: before the owning form has its windows the
  // failure passes into the assigning code; afterwards it goes to the default error display.
  void Fire(const TNotifyEvent& handler);

 private:
  TForm* owner_;
  std::string name_;
};

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  bool Visible = true;
  bool Enabled = true;
  TColor Color = clWindow;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

class TEdit : public TControl {
 public:
  using TControl::TControl;
  const std::string& Text() const { return text_; }
  // Runs OnChange before returning when the text differs; the same text runs nothing.
  void SetText(const std::string& text);
  TNotifyEvent OnChange;
  TNotifyEvent OnClick;
  bool ReadOnly = false;
  TBevelKind BevelKind = bkNone;

 private:
  std::string text_;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::string Caption;
};

class TListBox : public TControl {
 public:
  using TControl::TControl;
  std::vector<std::string> Items;
  int ItemIndex = -1;
};

// A drop-down list without free text; selecting from code raises no change.
class TComboBox : public TControl {
 public:
  using TControl::TControl;
  std::vector<std::string> Items;
  int ItemIndex = -1;
  TNotifyEvent OnChange;  // run by the renderer when the user picks an item
};

class TStringGrid : public TControl {
 public:
  TStringGrid(TForm* owner, std::string name, int colCount, int rowCount);
  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  int FixedRows = 1;
  std::string& Cells(int col, int row);
  const std::string& Cells(int col, int row) const;
  // Run by the renderer after the user edited a cell.
  std::function<void(int col, int row, const std::string& value)> OnSetEditText;

 private:
  int cols_, rows_;
  std::vector<std::string> cells_;
};

// A form owns its components, in creation order, under their names.
class TForm : public TComponent {
 public:
  explicit TForm(std::string name);
  ~TForm() override;

  // Creates a component owned by this form.
  template <class T, class... Args>
  T* Create(std::string name, Args&&... args) {
    auto c = std::make_unique<T>(this, std::move(name), std::forward<Args>(args)...);
    T* raw = c.get();
    owned_.push_back(std::move(c));
    return raw;
  }
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return owned_; }
  TComponent* FindComponent(const std::string& name) const;

  // True once the form has its windows: from then on a failing change handler goes to the
  // default error display instead of into the assigning code.
  bool HandleAllocated() const { return handleAllocated_; }
  void AllocateHandles() { handleAllocated_ = true; }

  std::string Caption;

 private:
  std::vector<std::unique_ptr<TComponent>> owned_;
  bool handleAllocated_ = false;
};

}  // namespace vcl
