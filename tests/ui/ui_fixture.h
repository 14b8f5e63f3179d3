// Helpers for the window's handler tests: a recorder in place of the default error display,
// and a window on the sample database with a site whose every agent gives full results.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/sample_inputs.h"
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
