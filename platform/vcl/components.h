// The component model of the window: plain C++ objects that hold every text the program
// shows, run change handlers synchronously, and carry failures the way the program needs
// them. A renderer draws them and feeds user input back; it keeps no state of its own.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TForm;
class TControl;
class TNonVisual;

// ---------------------------------------------------------------------------------------
// Colours are 0x00BBGGRR as the window's design stores them; values with the top bit set
// name a system colour, resolved by the renderer.
using TColor = unsigned int;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clScrollBar = 0x80000000;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clInfoBk = 0x80000018;
// The plain RGB value of a colour, system colours resolved as a classic desktop shows them.
TColor ColorToRGB(TColor color);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };      // the border of an edit field
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };  // a panel's inner and outer bevel
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
enum TCursor { crDefault, crHourGlass };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBitBtnKind { bkCustom, bkOK };
// Modifier keys and mouse buttons held during an event.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: the character height in pixels
  TColor Color = clWindowText;
  bool Bold = false;
  bool operator==(const TFont&) const = default;
};

using TNotifyEvent = std::function<void()>;

// The properties that a text export and a text import address by name.
inline constexpr std::string_view kTextPropertyNames[13] = {
    "Caption", "Hint", "Text", "SimpleText", "Title", "TitleText", "ColumnLabel",
    "RowLabel", "Items", "Lines", "Tabs", "Panels", "RowCount"};

// ---------------------------------------------------------------------------------------
// The application object: title, the default error display for failures that escape a
// handler, message dialogs, the beep and the screen cursor. The program routes them to
// Qt; tests install recorders.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8;

class TApplication {
 public:
  // Shows a failure's message; the program shows a message box, tests install a recorder.
  std::function<void(const std::string& message)> OnException;
  void ShowException(const std::exception& e);
  void HandleException();  // shows the exception being handled

  // A modal message dialog; answers mrOk (or the first button) when nobody is listening.
  std::function<int(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)> OnMessageDlg;
  int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
  std::function<void()> OnBeep;
  void Beep();
  int BeepCount = 0;

  // Shows a form modally and returns when it is closed; the program runs a Qt dialog,
  // headless runs only record the call.
  std::function<int(TForm& form)> OnShowModal;
  std::vector<std::string> ModalShown;  // names of the forms shown modally, in order

  // A file-save dialog: the path the user chose, or nothing when cancelled. The program
  // shows a Qt dialog; nobody listening counts as cancelled.
  std::function<std::optional<std::string>(const std::string& defaultExt, const std::string& filter)>
      OnSaveDialog;

  std::string Title;
  TForm* MainForm = nullptr;
  // The background of every hint window.
  TColor HintColor = clInfoBk;
};
TApplication& Application();
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// The screen's cursor: the hourglass while a stand's site row loads.
struct TScreen {
  TCursor Cursor = crDefault;
  std::function<void(TCursor)> OnCursorChange;
  void SetCursor(TCursor c);
};
TScreen& Screen();

// Where the bytes of the pictures that TImage::Picture and TSpeedButton::Glyph name come
// from: the program's embedded PNG images, made known by the window that names them. An
// unknown name, or no source, gives no bytes.
using TPictureSource = std::string_view (*)(std::string_view name);
void SetPictureSource(TPictureSource source);
std::string_view PictureBytes(std::string_view name);

// Runs a save dialog of the form (a non-visual TSaveDialog with its DefaultExt and Filter):
// the chosen path, with the default extension added when the name has none, or nothing
// when the user cancelled.
std::optional<std::string> ExecuteSaveDialog(const TNonVisual& dialog);

// ---------------------------------------------------------------------------------------
class TComponent {
 public:
  TComponent(TForm* owner, std::string name);
  virtual ~TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  TForm* Owner() const { return owner_; }
  virtual std::string ClassName() const = 0;

  // Which of the text properties this class publishes, as the class it stands for does.
  virtual bool Publishes(std::string_view property) const;
  // A single text property by name ("Caption", "Hint", "Text" ...); "" for others.
  virtual std::string GetTextProperty(std::string_view property) const;
  virtual void SetTextProperty(std::string_view property, const std::string& value);
  // A list property by name ("Items", "Lines", "Tabs"); nullptr for others.
  virtual std::vector<std::string>* ListProperty(std::string_view property);

  // Sets one design property from a form description; false when the name is unknown.
  struct Value;
  virtual bool SetDesignProperty(const std::string& property, const Value& value);

 protected:
  // Runs a handler the way the platform does: before the owning form has its windows the
  // failure passes into the assigning code; afterwards it goes to the default error display.
  template <class F, class... Args>
  void Fire(const F& handler, Args&&... args) {
    if (!handler) return;
    if (HandlesAllocated()) {
      try {
        handler(std::forward<Args>(args)...);
      } catch (...) {
        Application().HandleException();
      }
    } else {
      handler(std::forward<Args>(args)...);
    }
  }
  bool HandlesAllocated() const;

 private:
  TForm* owner_;
  std::string name_;
};

// A value of a form description: a number, an identifier, a text, or a list of texts.
struct TComponent::Value {
  enum Kind { Number, Identifier, Text, List } kind = Number;
  long long number = 0;
  std::string text;                // the identifier or the text
  std::vector<std::string> items;  // a list
  // Typed reads; a value of the wrong kind throws, naming the property.
  int Int(const std::string& property) const;
  bool Bool(const std::string& property) const;
  const std::string& Str(const std::string& property) const;
  const std::string& Ident(const std::string& property) const;
};

// A component without a window: datasets, dialogs, image lists. The window lists them
// with their design settings so that the text export and a reviewer see them.
class TNonVisual : public TComponent {
 public:
  TNonVisual(TForm* owner, std::string name, std::string className);
  std::string ClassName() const override { return class_; }
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
  // Design settings as written, property -> value text.
  std::vector<std::pair<std::string, std::string>> Settings;
  std::string Setting(const std::string& property) const;

 private:
  std::string class_;
};

// ---------------------------------------------------------------------------------------
struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TRect&) const = default;
};

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  ~TControl() override;

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent);
  const std::vector<TControl*>& Controls() const { return children_; }

  // Position in the parent's client area, and size.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  void SetBounds(int left, int top, int width, int height);
  void SetWidth(int w) { SetBounds(Left, Top, w, Height); }
  void SetHeight(int h) { SetBounds(Left, Top, Width, h); }
  TRect BoundsRect() const { return {Left, Top, Width, Height}; }
  // The rectangle in the form's client coordinates.
  TRect ScreenRect() const;
  // The area in which children align, in own coordinates (inside the borders).
  virtual TRect ClientRect() const { return {0, 0, Width, Height}; }

  TAlign Align = alNone;
  void SetAlign(TAlign a);
  bool Visible = true;
  void SetVisible(bool v);
  // Visible and every parent visible (a control on a hidden notebook page is not showing).
  bool Showing() const;
  bool Enabled = true;
  TColor Color = clBtnFace;
  std::string Hint;
  bool ShowHint = false;

  // The font in effect: the control's own once set, else its parent's.
  TFont Font() const;
  void SetFont(const TFont& f);
  bool ParentFont() const { return !font_.has_value(); }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  // Run by the renderer on a user's click; runs OnClick.
  virtual void Click();
  virtual void DblClick();

  // Arranges the aligned children: top ones stack downward, bottom ones upward, then left,
  // right, and the client-aligned one fills the rest. Invisible children take no space.
  void Realign();

  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;

 protected:
  virtual void Resized() {}

 private:
  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;
  std::optional<TFont> font_;
};

class TPanel : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TPanel"; }
  std::string Caption;
  TBevelCut BevelInner = bvNone;
  TBevelCut BevelOuter = bvRaised;
  int BevelWidth = 1;
  TRect ClientRect() const override;
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TLabel"; }
  std::string Caption;
  bool Transparent = true;
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TEdit : public TControl {
 public:
  TEdit(TForm* owner, std::string name);
  std::string ClassName() const override { return "TEdit"; }
  const std::string& Text() const { return text_; }
  // Runs OnChange before returning when the text differs; the same text runs nothing.
  void SetText(const std::string& text);
  TNotifyEvent OnChange;
  bool ReadOnly = false;
  TBevelKind BevelKind = bkNone;
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;

 private:
  std::string text_;
};

// An edit field that shows a column of a data source's current row.
class TDBEdit : public TEdit {
 public:
  using TEdit::TEdit;
  std::string ClassName() const override { return "TDBEdit"; }
  std::string DataSource, DataField;
  bool Publishes(std::string_view property) const override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TMemo : public TControl {
 public:
  TMemo(TForm* owner, std::string name);
  std::string ClassName() const override { return "TMemo"; }
  std::vector<std::string> Lines;
  bool ReadOnly = false;
  TAlignment Alignment = taLeftJustify;
  TScrollStyle ScrollBars = ssNone;
  bool Publishes(std::string_view property) const override;
  std::vector<std::string>* ListProperty(std::string_view property) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TListBox : public TControl {
 public:
  TListBox(TForm* owner, std::string name);
  std::string ClassName() const override { return "TListBox"; }
  std::vector<std::string> Items;
  int ItemIndex = -1;
  // Run while the list has the focus; Key may be changed or zeroed by the handler.
  std::function<void(uint16_t& key, TShiftState shift)> OnKeyDown;
  void KeyDown(uint16_t& key, TShiftState shift);
  bool Publishes(std::string_view property) const override;
  std::vector<std::string>* ListProperty(std::string_view property) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

// A list with a check mark per item.
class TCheckListBox : public TListBox {
 public:
  using TListBox::TListBox;
  std::string ClassName() const override { return "TCheckListBox"; }
};

// A drop-down list without free text; selecting from code raises no change.
class TComboBox : public TControl {
 public:
  TComboBox(TForm* owner, std::string name);
  std::string ClassName() const override { return "TComboBox"; }
  std::vector<std::string> Items;
  int ItemIndex = -1;
  TNotifyEvent OnChange;  // a user's pick only
  // The user picked an item: select it and run OnChange.
  void Pick(int index);
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  std::vector<std::string>* ListProperty(std::string_view property) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TCheckBox : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TCheckBox"; }
  std::string Caption;
  bool Checked = false;
  // A user's click toggles the mark, then runs OnClick.
  void Click() override;
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TSpeedButton : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TSpeedButton"; }
  std::string Caption;
  std::string Glyph;  // name of an embedded picture
  bool Flat = false;
  int GroupIndex = 0;  // buttons of one group in one parent are exclusive
  bool Down = false;
  bool AllowAllUp = false;
  // A user's click: in a group the button goes down and releases the others (a down
  // button stays down); then OnClick.
  void Click() override;
  void SetDown(bool down);
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TBitBtn : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TBitBtn"; }
  std::string Caption;
  int ModalResult = mrNone;
  // A user's click: a button with a modal result gives it to its form, which closes a form
  // shown modally; then OnClick.
  void Click() override;
  // A standard kind brings its caption, its glyph and its modal result with it.
  TBitBtnKind Kind = bkCustom;
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TStringGrid : public TControl {
 public:
  TStringGrid(TForm* owner, std::string name, int colCount = 5, int rowCount = 5);
  std::string ClassName() const override { return "TStringGrid"; }
  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  void SetSize(int colCount, int rowCount);
  int FixedCols = 1;
  int FixedRows = 1;
  int DefaultColWidth = 64;
  int DefaultRowHeight = 24;
  bool Editing = false;  // goEditing: the user may edit the cells
  bool GradientCells = false;  // cells drawn with a gradient of the grid's colour
  std::string& Cells(int col, int row);
  const std::string& Cells(int col, int row) const;
  // A user's edit of a cell, one keystroke at a time: the cell takes the editor's text,
  // then OnSetEditText runs.
  void EditCell(int col, int row, const std::string& value);
  std::function<void(int col, int row, const std::string& value)> OnSetEditText;
  bool Publishes(std::string_view property) const override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;

 private:
  int cols_, rows_;
  std::vector<std::string> cells_;
};

// A row of tabs; the pages they show are another control's business.
class TTabSet : public TControl {
 public:
  TTabSet(TForm* owner, std::string name);
  std::string ClassName() const override { return "TTabSet"; }
  std::vector<std::string> Tabs;
  int TabIndex = -1;
  bool TabsOnTop = true;
  // The user clicked tab newTab: OnChange decides whether the tab moves.
  std::function<void(int newTab, bool& allowChange)> OnChange;
  void ClickTab(int newTab);
  bool Publishes(std::string_view property) const override;
  std::vector<std::string>* ListProperty(std::string_view property) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

class TTabControl : public TTabSet {
 public:
  using TTabSet::TTabSet;
  std::string ClassName() const override { return "TTabControl"; }
};

class TStatusBar : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TStatusBar"; }
  std::string SimpleText;
  std::vector<std::string> Panels;  // the text of each panel
  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
};

class TNotebook;
// One page of a notebook: its controls show only while it is the active page. Pages
// belong to their notebook, not to the form's component list.
class TPage : public TControl {
 public:
  TPage(TNotebook* notebook, std::string caption);
  std::string ClassName() const override { return "TPage"; }
  const std::string& Caption() const { return Name(); }
};

class TNotebook : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TNotebook"; }
  TPage* AddPage(const std::string& caption);
  const std::vector<std::unique_ptr<TPage>>& Pages() const { return pages_; }
  TPage* Page(const std::string& caption) const;
  int PageIndex() const { return index_; }
  std::string ActivePage() const;
  // Shows the page of that name; an unknown name changes nothing.
  void SetActivePage(const std::string& caption);
  bool SetDesignProperty(const std::string& property, const Value& value) override;

 private:
  std::vector<std::unique_ptr<TPage>> pages_;
  int index_ = -1;
};

class TImage : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TImage"; }
  std::string Picture;  // name of an embedded picture, drawn at its natural size
  bool Transparent = true;
  bool Center = false;
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

// The stand navigator's buttons on a data source.
class TDBNavigator : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TDBNavigator"; }
  std::string DataSource;
  std::vector<TNavigateBtn> VisibleButtons{nbFirst, nbPrior, nbNext, nbLast};
  std::function<void(TNavigateBtn button)> OnNavigate;  // the platform's own move
  std::function<void(TNavigateBtn button)> OnClick;     // then the program's handler
  void ClickButton(TNavigateBtn button);
  bool SetDesignProperty(const std::string& property, const Value& value) override;
};

// ---------------------------------------------------------------------------------------
// A form owns its components, in creation order, under their names.
class TForm : public TControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;
  std::string ClassName() const override { return "TForm"; }

  // Creates a component owned by this form; a control gets a parent when one is given.
  template <class T, class... Args>
  T* Create(std::string name, Args&&... args) {
    auto c = std::make_unique<T>(this, std::move(name), std::forward<Args>(args)...);
    T* raw = c.get();
    owned_.push_back(std::move(c));
    return raw;
  }
  // Takes a component made elsewhere (by the form builder).
  TComponent* Adopt(std::unique_ptr<TComponent> component);
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return owned_; }
  TComponent* FindComponent(const std::string& name) const;
  // The component of that name and class; throws when there is none.
  template <class T>
  T* Get(const std::string& name) const {
    T* c = dynamic_cast<T*>(FindComponent(name));
    if (!c) throw std::runtime_error("No component " + name + " of the expected class");
    return c;
  }

  // True once the form has its windows: from then on a failing change handler goes to the
  // default error display instead of into the assigning code.
  bool HandleAllocated() const { return handleAllocated_; }
  void AllocateHandles() { handleAllocated_ = true; }

  std::string Caption;
  TBorderStyle BorderStyle = bsSizeable;
  bool BorderIconMaximize = true;
  bool Scaled = true;
  bool CenterOnScreen = false;
  int ClientWidth() const { return Width; }
  int ClientHeight() const { return Height; }
  void SetClientSize(int w, int h) { SetBounds(Left, Top, w, h); }
  // The outer width with the frame, as the renderer reports it; the client width until
  // a renderer has said otherwise.
  int OuterWidth() const { return outerWidth_ > 0 ? outerWidth_ : Width; }
  // The renderer's report of the window's outer size; runs OnResize.
  void Resize(int outerWidth);

  TNotifyEvent OnCreate, OnShow, OnResize;
  // Run by the program once the form stands; a failure goes where Fire sends it.
  void DoCreate();
  // Run by the renderer when the window appears. OnShow runs at the first showing only:
  // a restore from minimised, which a window system also reports as a show, is none.
  void DoShow();
  bool Shown() const { return shownOnce_; }

  // Every design property the form's description set, in its order: what the windows are
  // checked against, property by property.
  struct TDesignProperty {
    const TComponent* Component;
    std::string Property;
  };
  std::vector<TDesignProperty> DesignProperties;

  // A modal form's result; closing sets it.
  int ModalResult = mrNone;
  int ShowModal();

  bool Publishes(std::string_view property) const override;
  std::string GetTextProperty(std::string_view property) const override;
  void SetTextProperty(std::string_view property, const std::string& value) override;
  bool SetDesignProperty(const std::string& property, const Value& value) override;

 private:
  std::vector<std::unique_ptr<TComponent>> owned_;
  bool handleAllocated_ = false;
  bool shownOnce_ = false;
  int outerWidth_ = 0;
};

}  // namespace vcl
