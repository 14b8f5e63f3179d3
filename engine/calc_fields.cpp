/*
 * Maps field numbers to the window's edit pointers and clears the agent and result area when a
 * recalculation cannot produce results.
 */
#include "engine/calc_fields.h"

#include <stdexcept>

namespace engine {

vcl::TEdit* TCalculationFields::Edit(int number) const {
  // Slot 0 is a placeholder so that a field number indexes the table directly.
  vcl::TEdit* const edits[] = {
      nullptr, Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10, Edit11,
      Edit12,  Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22, Edit23,
      Edit24,  Edit25, Edit26, Edit27, Edit28, Edit29, Edit30, Edit31, Edit32, Edit33, Edit34};
  if (number < 1 || number > 34) throw std::out_of_range("No field Edit" + std::to_string(number));
  return edits[number];
}

void ErrorMessage(TCalculationFields& w) {
  for (int n = 17; n <= 34; ++n) w.Edit(n)->SetText("");
  w.ListBox3->Items.clear();
  w.ListBox4->Items.clear();
}

}  // namespace engine
