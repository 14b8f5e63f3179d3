/*
 * Tests that BuildForm turns a nested text description of a form into live components, with their
 * properties, string lists, parents and event bindings. BindEvents and AssignEvent then attach
 * handlers by name and slot shape. Faulty text must fail with a message that names the line.
 * Aligned controls are placed inside their parent's client area, and speed buttons share a down
 * state within a group.
 */
#include "platform/vcl/form_builder.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Returns the message of the runtime_error that BuildForm throws, or an empty string when the text
// builds.
std::string BuildError(const std::string& text) {
  TForm form("F");
  try {
    BuildForm(form, text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(FormBuilder, ReadsNestingPropertiesListsAndEvents) {
  TForm form("F");
  auto bindings = BuildForm(form, R"(
object F: TF
  ClientWidth = 200
  ClientHeight = 100
  object P: TPanel
    Align = alTop
    Height = 30
    BevelOuter = bvNone
    object L: TLabel
      Caption = 'it''s ' + 'joined'
      Font.Style = [fsBold]
      OnClick = LClick
    end
  end
  object B: TListBox
    Align = alClient
    Items.Strings = ('a' '' 'c')
    OnKeyDown = BKey
  end
  object Q: TQuery
    SQL.Strings = ('')
  end
end)");
  // Only P, L, B and Q are counted, so the form itself is not among its components.
  ASSERT_EQ(form.Components().size(), 4u);
  auto* l = form.Get<TLabel>("L");
  // A doubled quote inside text stands for one quote, and + joins the pieces: 'it''s ' + 'joined'
  // reads as "it's joined".
  EXPECT_EQ(l->Caption, "it's joined");
  EXPECT_TRUE(l->Font().Bold);
  EXPECT_EQ(l->Parent()->Name(), "P");
  EXPECT_EQ(form.Get<TListBox>("B")->Items, (std::vector<std::string>{"a", "", "c"}));
  // The rect reads as left, top, width, height. P takes the top 30 of the 200x100 client area, so
  // B fills from y 30 with height 100 - 30 = 70.
  EXPECT_EQ(form.Get<TListBox>("B")->BoundsRect(), (TRect{0, 30, 200, 70}));
  // There is one binding per On... line, in the order they appear, so OnKeyDown's BKey is second.
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[1].handler, "BKey");

  bool clicked = false;
  uint16_t seenKey = 0;
  // The result holds the handler names that were given no function, so empty means every binding
  // found one.
  auto missing = BindEvents(bindings, {{"LClick", TNotifyEvent([&] { clicked = true; })},
                                       {"BKey", TKeyEvent([&](uint16_t& k, TShiftState) { seenKey = k; })}});
  EXPECT_TRUE(missing.empty());
  l->Click();
  uint16_t key = 13;
  form.Get<TListBox>("B")->KeyDown(key, 0);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(seenKey, 13);
  // A handler of the wrong shape for the slot is refused.
  EXPECT_THROW(AssignEvent(*l, "OnClick", TKeyEvent([](uint16_t&, TShiftState) {})), std::runtime_error);
}

TEST(FormBuilder, FaultsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"object F: TF\n  object X: TNoSuchClass\n  end\nend", "line 2: unknown class"},
      {"object F: TF\n  object X: TLabel\n    Nonsense = 1\n  end\nend", "line 3: TLabel has no property Nonsense"},
      {"object F: TF\n  object X: TLabel\n  end\n  object X: TEdit\n  end\nend", "line 4: a second component named X"},
      {"object F: TF\n  object X: TLabel\n    Caption = 'open\n  end\nend", "line 3: unterminated text"},
      {"object F: TF\n  object X: TLabel\n    Visible = 3\n  end\nend", "needs True or False"},
      {"object F: TF\n  object X: TLabel\n", "missing end"},
  };
  // The text is built a second time only to show the actual message when the expectation fails.
  for (auto& [text, expected] : cases) EXPECT_NE(BuildError(text).find(expected), std::string::npos) << text << " gave " << BuildError(text);
}

TEST(Alignment, StacksTopDownBottomUpThenSidesAndClient) {
  TForm form("F");
  BuildForm(form, R"(
object F: TF
  ClientWidth = 100
  ClientHeight = 100
  object T1: TPanel
    Align = alTop
    Height = 10
  end
  object B1: TPanel
    Align = alBottom
    Height = 20
  end
  object T2: TPanel
    Align = alTop
    Height = 5
    Visible = False
  end
  object L: TPanel
    Align = alLeft
    Width = 30
  end
  object C: TPanel
    Align = alClient
  end
  object R: TPanel
    Align = alRight
    Width = 15
  end
end)");
  auto rect = [&](const char* n) { return form.Get<TControl>(n)->BoundsRect(); };
  EXPECT_EQ(rect("T1"), (TRect{0, 0, 100, 10}));
  // B1 sits at the bottom: its top is 100 - 20 = 80. T2 is invisible and takes no space.
  EXPECT_EQ(rect("B1"), (TRect{0, 80, 100, 20}));
  EXPECT_EQ(rect("L"), (TRect{0, 10, 30, 70}));
  // R is declared after C but still takes the right edge, at 100 - 15 = 85. The sides span between
  // the top and bottom blocks, from y 10 with height 80 - 10 = 70.
  EXPECT_EQ(rect("R"), (TRect{85, 10, 15, 70}));
  // C gets what remains between the sides: x 30, width 100 - 30 - 15 = 55.
  EXPECT_EQ(rect("C"), (TRect{30, 10, 55, 70}));
  form.Get<TControl>("T2")->SetVisible(true);  // now it takes its place under T1
  EXPECT_EQ(rect("T2"), (TRect{0, 10, 100, 5}));
  // The visible T2 pushes the sides and the client down by its 5, giving top 15 and height 65.
  EXPECT_EQ(rect("C"), (TRect{30, 15, 55, 65}));
  form.SetClientSize(200, 100);  // a size change realigns
  // With width 200, C widens to 200 - 30 - 15 = 155.
  EXPECT_EQ(rect("C"), (TRect{30, 15, 155, 65}));
}

// A parent that is sized before its children and never again (a notebook page, a panel
// placed by coordinates) still gives its aligned children their places.
TEST(Alignment, ChildrenOfAParentSizedBeforeThemTakeTheirPlaces) {
  TForm form("F");
  BuildForm(form, R"(
object F: TF
  ClientWidth = 300
  ClientHeight = 200
  object N: TNotebook
    Left = 12
    Top = 10
    Width = 156
    Height = 150
    page '1'
      object I: TImage
        Align = alClient
      end
    end
  end
  object P: TPanel
    Left = 170
    Top = 0
    Width = 100
    Height = 80
    BevelOuter = bvNone
    object B: TPanel
      Align = alBottom
      Height = 20
    end
    object C: TPanel
      Align = alClient
    end
  end
end)");
  auto rect = [&](const char* n) { return form.Get<TControl>(n)->BoundsRect(); };
  EXPECT_EQ(rect("I"), (TRect{0, 0, 156, 150}));
  // B sits at the panel's bottom: 80 - 20 = 60.
  EXPECT_EQ(rect("B"), (TRect{0, 60, 100, 20}));
  EXPECT_EQ(rect("C"), (TRect{0, 0, 100, 60}));
}

TEST(SpeedButtons, AGroupIsExclusiveAndThePressedOneStaysDown) {
  TForm form("F");
  BuildForm(form, R"(
object F: TF
  object P: TPanel
    object A: TSpeedButton
      GroupIndex = 1
      Down = True
    end
    object B: TSpeedButton
      GroupIndex = 1
    end
    object C: TSpeedButton
    end
  end
end)");
  auto* a = form.Get<TSpeedButton>("A");
  auto* b = form.Get<TSpeedButton>("B");
  auto* c = form.Get<TSpeedButton>("C");
  int clicks = 0;
  b->OnClick = [&] { ++clicks; };
  // Pressing B in group 1 puts it down and raises A. Pressing it again leaves it down but still
  // fires OnClick.
  b->Click();
  EXPECT_TRUE(b->Down);
  EXPECT_FALSE(a->Down);
  b->Click();
  EXPECT_TRUE(b->Down);
  EXPECT_EQ(clicks, 2);
  c->Click();  // outside the group: no state
  EXPECT_FALSE(c->Down);
  EXPECT_TRUE(b->Down);
}
