/*
 * Checks a bare TKestrinForm without the site fixture: empty fields, the first agent box marked
 * flat and silver, lookup by name, a 6 by 2 grid and no handle yet. It also checks that
 * ErrorMessage clears only the result fields Edit17..Edit34 and both result lists, keeping the
 * inputs and the agent marking.
 */
#include "ui/kestrin.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

TEST(KestrinForm, ANewWindowHasEmptyFieldsAndTheFirstAgentMarked) {
  TKestrinForm w;
  for (int n = 1; n <= 34; ++n) EXPECT_EQ(w.Edit(n)->Text(), "") << n;
  EXPECT_EQ(w.Edit17->BevelKind, vcl::bkFlat);
  EXPECT_EQ(w.Edit17->Color, vcl::clSilver);
  for (int k = 2; k <= 11; ++k) EXPECT_EQ(w.AgentBox(k)->BevelKind, vcl::bkNone) << k;
  EXPECT_EQ(w.FindComponent("Edit34"), w.Edit34);
  EXPECT_EQ(w.FindComponent("StringGrid2"), w.StringGrid2);
  EXPECT_EQ(w.StringGrid2->ColCount(), 6);
  EXPECT_EQ(w.StringGrid2->RowCount(), 2);
  EXPECT_FALSE(w.HandleAllocated());
}

TEST(KestrinForm, ErrorMessageBlanksTheResultsAndKeepsTheSelection) {
  TKestrinForm w;
  // Handlers are detached, so filling all 34 fields sets off no cascade and every text stays as
  // set.
  kestrin_test::DetachChangeHandlers(w);
  w.Edit20->BevelKind = vcl::bkFlat;
  for (int n = 1; n <= 34; ++n) w.Edit(n)->SetText("t" + std::to_string(n));
  w.ListBox3->Items = {"a", "b"};
  w.ListBox4->Items = {"c"};
  w.ErrorMessage();
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(w.Edit(n)->Text(), "t" + std::to_string(n));
  for (int n = 17; n <= 34; ++n) EXPECT_EQ(w.Edit(n)->Text(), "") << n;
  EXPECT_TRUE(w.ListBox3->Items.empty());
  EXPECT_TRUE(w.ListBox4->Items.empty());
  EXPECT_EQ(w.Edit17->BevelKind, vcl::bkFlat);
  EXPECT_EQ(w.Edit20->BevelKind, vcl::bkFlat);
  w.ErrorMessage();  // on results already empty: nothing changes
  EXPECT_EQ(w.Edit28->Text(), "");
}
