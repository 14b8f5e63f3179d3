/*
 * Checks the vcl components: when a TEdit calls its change handler, where an exception from that
 * handler goes before and after the form's handles exist, and how a TForm owns and finds its
 * components by name. Recorder collects the messages passed to Application().OnException while a
 * test runs.
 */
#include "platform/vcl/components.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vcl;

namespace {

class Recorder {
 public:
  Recorder() {
    Application().OnException = [this](const std::string& m) { messages.push_back(m); };
  }
  // The handler captures this, so it is cleared before the Recorder goes away and later tests find
  // no handler.
  ~Recorder() { Application().OnException = nullptr; }
  std::vector<std::string> messages;
};

}  // namespace

TEST(EditField, ChangeHandlerRunsSynchronouslyOnlyWhenTheTextDiffers) {
  TForm form("Form");
  auto* edit = form.Create<TEdit>("Edit1");
  std::vector<std::string> seen;
  edit->OnChange = [&] { seen.push_back(edit->Text()); };
  edit->SetText("a");
  // The same text again calls no handler.
  edit->SetText("a");
  edit->SetText("b");
  edit->SetText("");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", ""}));
}

TEST(EditField, AHandlerThatAssignsAgainRunsNested) {
  TForm form("Form");
  auto* edit = form.Create<TEdit>("Edit2");
  std::vector<std::string> seen;
  // A range check: a value above 100 is replaced at once, inside the first handler.
  edit->OnChange = [&] {
    seen.push_back("enter " + edit->Text());
    // The nested SetText calls the handler again before the first call returns, so both calls
    // leave with "100".
    if (edit->Text() == "500") edit->SetText("100");
    seen.push_back("leave " + edit->Text());
  };
  edit->SetText("500");
  EXPECT_EQ(seen, (std::vector<std::string>{"enter 500", "enter 100", "leave 100", "leave 100"}));
  EXPECT_EQ(edit->Text(), "100");
}

TEST(EditField, AFailingHandlerReachesTheAssigningCodeOnlyBeforeTheWindowsExist) {
  Recorder recorder;
  TForm form("Form");
  auto* edit = form.Create<TEdit>("Edit3");
  edit->OnChange = [] { throw std::runtime_error("'x' is not a valid floating point value"); };

  // Before AllocateHandles the exception reaches the code that set the text, and the text has
  // already changed.
  EXPECT_THROW(edit->SetText("x"), std::runtime_error);
  EXPECT_EQ(edit->Text(), "x");  // the text was set before the handler ran
  EXPECT_TRUE(recorder.messages.empty());

  form.AllocateHandles();
  bool wentOn = false;
  // Once handles exist the same failure goes to OnException instead, and SetText returns normally.
  edit->SetText("y");
  wentOn = true;
  EXPECT_TRUE(wentOn);
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{"'x' is not a valid floating point value"}));
}

TEST(Form, OwnsItsComponentsInCreationOrderUnderTheirNames) {
  TForm form("Form");
  form.Create<TEdit>("Edit1");
  form.Create<TListBox>("ListBox3");
  form.Create<TStringGrid>("StringGrid2", 6, 2);
  ASSERT_EQ(form.Components().size(), 3u);
  EXPECT_EQ(form.Components()[1]->Name(), "ListBox3");
  EXPECT_NE(dynamic_cast<TStringGrid*>(form.FindComponent("StringGrid2")), nullptr);
  EXPECT_EQ(form.FindComponent("Edit9"), nullptr);
  auto* grid = static_cast<TStringGrid*>(form.FindComponent("StringGrid2"));
  grid->Cells(5, 1) = "0.9";
  EXPECT_EQ(grid->Cells(5, 1), "0.9");
  // Cells(5, 1) works and Cells(6, 1) throws, so the first index of this grid must stay below 6.
  EXPECT_THROW(grid->Cells(6, 1), std::out_of_range);
}
