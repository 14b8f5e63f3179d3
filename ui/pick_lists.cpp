// The pick lists of forest regions and forest types: a list of names opened over the site
// inputs with a strip of two buttons, whose confirmed item writes its code into the field.
// The field's change handler does the rest (map, derived fields, recalculation).
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/kestrin.h"

namespace {

constexpr uint16_t kEnter = 13;  // Return and the keypad's Enter alike
constexpr uint16_t kEscape = 27;

// Entry i of a code list; an index the list does not hold is a failure, never a read
// beyond it (the list box and its code list come from one query, but nothing enforces it).
const std::string& CodeAt(const std::vector<std::string>& codes, int i) {
  if (i < 0 || static_cast<size_t>(i) >= codes.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  return codes[static_cast<size_t>(i)];
}

// Opening neither moves the selection to the field's code nor takes the focus: the list
// shows the item it was closed on.
void OpenList(vcl::TListBox& list, vcl::TPanel& strip) {
  list.SetVisible(true);
  strip.SetVisible(true);
}

// The code goes into the field before the list closes, so its change handler runs while the
// list is still shown; a failure in it is the component model's business (shown once when
// the window has its widgets), and the list closes afterwards.
void CloseList(vcl::TListBox& list, vcl::TPanel& strip, const std::vector<std::string>& codes, vcl::TEdit& field,
               bool confirm) {
  if (confirm && list.ItemIndex != -1) field.SetText(CodeAt(codes, list.ItemIndex));
  list.SetVisible(false);
  strip.SetVisible(false);
}

}  // namespace

void TKestrinForm::SpeedButton4Click() { OpenList(*ListBox1, *Panel10); }
void TKestrinForm::SpeedButton3Click() { OpenList(*ListBox2, *Panel10); }

void TKestrinForm::CloseRegionList(bool confirm) { CloseList(*ListBox1, *Panel10, ZoznamID_LO, *Edit1, confirm); }
void TKestrinForm::CloseForestTypeList(bool confirm) {
  CloseList(*ListBox2, *Panel10, ZoznamID_LT, *Edit6, confirm);
}

// The double click's first click has already selected the item under the pointer.
void TKestrinForm::ListBox1DblClick() { CloseRegionList(true); }
void TKestrinForm::ListBox2DblClick() { CloseForestTypeList(true); }

// Enter confirms, Esc closes; every other key is the list's own (arrows move the selection).
void TKestrinForm::ListBox1KeyDown(uint16_t& key, vcl::TShiftState) {
  if (key == kEnter) CloseRegionList(true);
  else if (key == kEscape) CloseRegionList(false);
}
void TKestrinForm::ListBox2KeyDown(uint16_t& key, vcl::TShiftState) {
  if (key == kEnter) CloseForestTypeList(true);
  else if (key == kEscape) CloseForestTypeList(false);
}

// The strip serves whichever list is shown. Confirm needs a selected item: on an empty list
// it does nothing and the list stays open until Esc or the close button.
void TKestrinForm::SpeedButton6Click() {
  if (ListBox1->Visible && ListBox1->ItemIndex != -1) CloseRegionList(true);
  if (ListBox2->Visible && ListBox2->ItemIndex != -1) CloseForestTypeList(true);
}
void TKestrinForm::SpeedButton5Click() {
  if (ListBox1->Visible) CloseRegionList(false);
  if (ListBox2->Visible) CloseForestTypeList(false);
}
