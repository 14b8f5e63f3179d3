// Helpers for the window's handler tests: a recorder in place of the default error display,
// and a window on the sample database with a site whose every agent gives full results.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "ui/kestrin.h"

namespace kestrin_test {

// Collects what the default error display would show, for the life of the object.
class ErrorDisplay {
 public:
  ErrorDisplay() : saved_(vcl::Application().OnException) {
    vcl::Application().OnException = [this](const std::string& m) { messages.push_back(m); };
  }
  ~ErrorDisplay() { vcl::Application().OnException = saved_; }
  ErrorDisplay(const ErrorDisplay&) = delete;
  ErrorDisplay& operator=(const ErrorDisplay&) = delete;
  std::vector<std::string> messages;

 private:
  std::function<void(const std::string&)> saved_;
};

// The inputs a start-up gives on the sample: species, stand parameters and a site.
inline void FillSampleInputs(TKestrinForm& w) {
  w.ComboBox1->Items = {"SM", "JD", "BO", "BK", "DB"};
  w.ComboBox1->ItemIndex = 0;
  const char* grid[] = {"0", "80", "0.8", "80", "24", "0.9"};
  for (int c = 0; c < 6; ++c) w.StringGrid2->Cells(c, 1) = grid[c];
  const char* texts[] = {"",      "17.01.00", "850", "0",  "20",   "2017", "5301", "310.2",
                         "363.7", "0.5",      "160", "19", "12.1", "0.63", "600"};
  for (int n = 1; n <= 14; ++n) w.Edit(n)->SetText(texts[n]);
}

// A window on the sample database with its widgets made, as after start-up: a failing
// handler goes to the error display, which the test records.
class SampleWindow {
 public:
  SampleWindow() {
    odbc_.Connect("STANOVISTE", std::string(KESTRIN_SAMPLE_DIR) + "/stanoviste.mdb");
    form_ = std::make_unique<TKestrinForm>();
    FillSampleInputs(*form_);
    form_->KalkulujRisk();
    form_->AllocateHandles();
  }
  TKestrinForm& W() { return *form_; }
  // A second window on the same inputs, for the engine's own result to compare with.
  std::unique_ptr<TKestrinForm> Reference() {
    auto ref = std::make_unique<TKestrinForm>();
    FillSampleInputs(*ref);
    return ref;
  }

 private:
  OdbcFixture odbc_;
  std::unique_ptr<TKestrinForm> form_;
};

inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The texts of the agent boxes and result fields, Edit17 .. Edit34, joined.
inline std::string Results(const TKestrinForm& w) {
  std::string s;
  for (int n = 17; n <= 34; ++n) s += w.Edit(n)->Text() + "|";
  return s;
}

}  // namespace kestrin_test
