#include "platform/vcl/components.h"

#include <stdexcept>

namespace vcl {

void TApplication::ShowException(const std::exception& e) {
  if (OnException) OnException(e.what());
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    if (OnException) OnException("Unknown failure");
  }
}

TApplication& Application() {
  static TApplication app;
  return app;
}

TComponent::TComponent(TForm* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

void TComponent::Fire(const TNotifyEvent& handler) {
  if (!handler) return;
  if (owner_ && owner_->HandleAllocated()) {
    try {
      handler();
    } catch (...) {
      Application().HandleException();
    }
  } else {
    handler();
  }
}

void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Fire(OnChange);
}

TStringGrid::TStringGrid(TForm* owner, std::string name, int colCount, int rowCount)
    : TControl(owner, std::move(name)), cols_(colCount), rows_(rowCount),
      cells_(static_cast<size_t>(colCount) * rowCount) {}

std::string& TStringGrid::Cells(int col, int row) {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_) throw std::out_of_range("Grid index out of range");
  return cells_[static_cast<size_t>(row) * cols_ + col];
}

const std::string& TStringGrid::Cells(int col, int row) const {
  return const_cast<TStringGrid*>(this)->Cells(col, row);
}

TForm::TForm(std::string name) : TComponent(nullptr, std::move(name)) {}
TForm::~TForm() = default;

TComponent* TForm::FindComponent(const std::string& name) const {
  for (auto& c : owned_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

}  // namespace vcl
