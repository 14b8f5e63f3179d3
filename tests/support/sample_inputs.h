// The inputs a start-up gives on the sample site database: species, stand parameters and a
// site for which every agent gives full results. Shared by tests and benchmarks.
#pragma once

#include "ui/kestrin.h"

namespace kestrin_test {

inline void FillSampleInputs(TKestrinForm& w) {
  w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
  w.ComboBox1->ItemIndex = 0;
  const char* grid[] = {"0", "80", "0.8", "80", "24", "0.9"};
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = grid[c];
  const char* texts[] = {"",      "17.01.00", "850", "0",  "20",   "2017", "5301", "310.2",
                         "363.7", "0.5",      "160", "19", "12.1", "0.63", "600"};
  for (int n = 1; n <= 14; ++n) w.Edit(n)->SetText(texts[n]);
}

}  // namespace kestrin_test
