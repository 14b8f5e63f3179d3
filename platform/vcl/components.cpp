/*
 * Implements a headless model of form controls: forms own their components, controls form a parent
 * and child tree, and design properties, published text properties and list properties are set or
 * read by name. SetDesignProperty runs down a chain in which each class handles its own names and
 * passes the rest to its base; TControl ends the chain and returns false for a name it does not
 * know. Layout is a docking pass: Realign places aligned children inside the ClientRect, and size
 * changes ripple down through children and up through parents. The TApplication and TScreen
 * singletons forward dialogs, beeps, errors and cursor changes to optional hooks, and answer with
 * fixed defaults when a hook is unset.
 */
#include "platform/vcl/components.h"

#include <algorithm>
#include <stdexcept>

namespace vcl {

// ---------------------------------------------------------------------------------------
TColor ColorToRGB(TColor color) {
  // A colour without the top bit is plain RGB, and the mask drops any bits above the low 24; for
  // example, 0x01FF0000 returns 0xFF0000.
  if (!(color & 0x80000000)) return color & 0xFFFFFF;
  // With the top bit set, the value names a system colour: the listed ones map to fixed RGB values
  // and any other maps to zero.
  switch (color) {
    case clWindow: return 0xFFFFFF;
    case clWindowText: return 0x000000;
    case clBtnFace: return 0xF0F0F0;
    case clBtnShadow: return 0xA0A0A0;
    case clGrayText: return 0x6D6D6D;
    case clBtnText: return 0x000000;
    case clInfoBk: return 0xE1FFFF;
    case clScrollBar: return 0xC8C8C8;
    default: return 0x000000;
  }
}

// Only the message text reaches the hook; with no OnException set, the call does nothing.
void TApplication::ShowException(const std::exception& e) {
  if (OnException) OnException(e.what());
}

// Must be called from inside a catch block, because the bare throw rethrows the exception being
// handled; with none active, std::terminate runs. Exceptions not derived from std::exception reach
// the hook as a fixed text.
void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    if (OnException) OnException("Unknown failure");
  }
}

// Without a hook, the answer is the first button present in the order OK, Yes, Cancel, and mrNo
// when none of them is set; for example, mbYes plus mbNo gives mrYes.
int TApplication::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  if (OnMessageDlg) return OnMessageDlg(text, type, buttons);
  if (buttons & mbOK) return mrOk;
  if (buttons & mbYes) return mrYes;
  if (buttons & mbCancel) return mrCancel;
  return mrNo;
}

// BeepCount grows on every beep whether or not a hook is set, so a run without a window can still
// count beeps.
void TApplication::Beep() {
  ++BeepCount;
  if (OnBeep) OnBeep();
}

// A function-local static, so there is one instance per program, built on the first call; every
// free function here reaches the hooks through it.
TApplication& Application() {
  static TApplication app;
  return app;
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return Application().MessageDlg(text, type, buttons);
}

// The cursor is stored before the hook runs, so a hook that reads Screen().Cursor sees the new
// value.
void TScreen::SetCursor(TCursor c) {
  Cursor = c;
  if (OnCursorChange) OnCursorChange(c);
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

namespace {
// One source for the whole program; it stays null until SetPictureSource is called.
TPictureSource pictureSource = nullptr;
}

void SetPictureSource(TPictureSource source) { pictureSource = source; }

// Returns an empty view when no source is set; otherwise the view lives as long as the source
// keeps those bytes.
std::string_view PictureBytes(std::string_view name) {
  return pictureSource ? pictureSource(name) : std::string_view();
}

// Returns nullopt when there is no hook, when the hook gives no path, or when it gives an empty
// path. DefaultExt is appended only when the file name after the last '/' has no dot; with ext
// "txt", "/a.b/out" becomes "/a.b/out.txt", while "/tmp/out.csv" is left as it is.
std::optional<std::string> ExecuteSaveDialog(const TNonVisual& dialog) {
  const std::string ext = dialog.Setting("DefaultExt");
  if (!Application().OnSaveDialog) return std::nullopt;
  std::optional<std::string> path = Application().OnSaveDialog(ext, dialog.Setting("Filter"));
  if (!path || path->empty()) return std::nullopt;
  const size_t slash = path->rfind('/');
  const std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
  if (!ext.empty() && name.find('.') == std::string::npos) *path += "." + ext;
  return path;
}

// ---------------------------------------------------------------------------------------
int TComponent::Value::Int(const std::string& property) const {
  if (kind != Number) throw std::runtime_error("Property " + property + " needs a number");
  return static_cast<int>(number);
}

// Only the exact identifiers True and False are accepted; "true", a number or a text all throw.
bool TComponent::Value::Bool(const std::string& property) const {
  if (kind == Identifier && text == "True") return true;
  if (kind == Identifier && text == "False") return false;
  throw std::runtime_error("Property " + property + " needs True or False");
}

const std::string& TComponent::Value::Str(const std::string& property) const {
  if (kind != Text) throw std::runtime_error("Property " + property + " needs a text");
  return text;
}

const std::string& TComponent::Value::Ident(const std::string& property) const {
  if (kind != Identifier) throw std::runtime_error("Property " + property + " needs an identifier");
  return text;
}

TComponent::TComponent(TForm* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

// A component answers for its owning form, and a form, which has no owner, answers for itself; the
// result is false when neither is found.
bool TComponent::HandlesAllocated() const {
  const TForm* form = owner_ ? owner_ : dynamic_cast<const TForm*>(this);
  return form && form->HandleAllocated();
}

// Base defaults: nothing is published, text reads are empty, writes are ignored, there are no
// lists, and false tells the caller the design property is unknown.
bool TComponent::Publishes(std::string_view) const { return false; }
std::string TComponent::GetTextProperty(std::string_view) const { return ""; }
void TComponent::SetTextProperty(std::string_view, const std::string&) {}
std::vector<std::string>* TComponent::ListProperty(std::string_view) { return nullptr; }
bool TComponent::SetDesignProperty(const std::string&, const Value&) { return false; }

TNonVisual::TNonVisual(TForm* owner, std::string name, std::string className)
    : TComponent(owner, std::move(name)), class_(std::move(className)) {}

bool TNonVisual::Publishes(std::string_view p) const {
  // The file dialogs are the only non-visual classes with a text property of that set.
  return p == "Title" && (class_ == "TSaveDialog" || class_ == "TOpenDialog");
}

// Answers Title for any class, even though Publishes advertises it only for the two file dialogs.
std::string TNonVisual::GetTextProperty(std::string_view p) const {
  return p == "Title" ? Setting("Title") : "";
}

// Accepts any name and keeps it as text, so it always returns true. A repeated property adds a
// second pair, and Setting returns the first one.
bool TNonVisual::SetDesignProperty(const std::string& property, const Value& value) {
  std::string text;
  switch (value.kind) {
    case Value::Number: text = std::to_string(value.number); break;
    case Value::Identifier:
    case Value::Text: text = value.text; break;
    case Value::List:
      // Joins list items with newlines and no leading separator; {"a","b"} becomes "a\nb".
      for (size_t i = 0; i < value.items.size(); ++i) text += (i ? "\n" : "") + value.items[i];
      break;
  }
  Settings.emplace_back(property, text);
  return true;
}

// A linear search that returns the first match; a missing setting returns "", which cannot be told
// apart from an empty one.
std::string TNonVisual::Setting(const std::string& property) const {
  for (auto& [k, v] : Settings)
    if (k == property) return v;
  return "";
}

// ---------------------------------------------------------------------------------------
namespace {

// The names accepted for Color and Font.Color; the system colours are cast through int so that
// they fit one table.
const std::pair<std::string_view, int> kColors[] = {
    {"clBlack", clBlack},       {"clMaroon", clMaroon},       {"clNavy", clNavy},
    {"clRed", clRed},           {"clSilver", clSilver},       {"clGray", clGray},
    {"clWhite", clWhite},       {"clCream", clCream},         {"clWindow", static_cast<int>(clWindow)},
    {"clWindowText", static_cast<int>(clWindowText)},         {"clBtnFace", static_cast<int>(clBtnFace)},
    {"clGrayText", static_cast<int>(clGrayText)},             {"clBtnText", static_cast<int>(clBtnText)},
    {"clInfoBk", static_cast<int>(clInfoBk)}};

// A number is taken as it is, and an identifier must match a table name exactly; any other
// identifier, or a text, throws.
TColor ColorValue(const std::string& property, const TComponent::Value& v) {
  if (v.kind == TComponent::Value::Number) return static_cast<TColor>(v.number);
  for (auto& [name, c] : kColors)
    if (v.kind == TComponent::Value::Identifier && v.text == name) return static_cast<TColor>(c);
  throw std::runtime_error("Property " + property + ": unknown colour " + v.text);
}

// Maps an identifier to the position of its name in the table, so each table must list names in
// the enum's order; for example, "alLeft" in kAligns gives 3. A value that is not an identifier
// throws from Ident.
template <class E, size_t N>
E EnumValue(const std::string& property, const TComponent::Value& v, const std::string_view (&names)[N]) {
  const std::string& id = v.Ident(property);
  for (size_t i = 0; i < N; ++i)
    if (names[i] == id) return static_cast<E>(i);
  throw std::runtime_error("Property " + property + ": unknown value " + id);
}

const std::string_view kAligns[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
const std::string_view kBevelKinds[] = {"bkNone", "bkTile", "bkSoft", "bkFlat"};
const std::string_view kBevelCuts[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
const std::string_view kBorderStyles[] = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                          "bsSizeToolWin"};
const std::string_view kAlignments[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::string_view kScrollStyles[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const std::string_view kBitBtnKinds[] = {"bkCustom", "bkOK"};


}  // namespace

// Detaches from the parent's list and clears each child's back pointer so that neither side keeps
// a dangling pointer; unlike SetParent, no Realign runs here.
TControl::~TControl() {
  // The form destroys its components in order; a parent may go before its children.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (TControl* c : children_) c->parent_ = nullptr;
}

// Setting the same parent returns early, so a control never appears twice in a list. The old
// parent realigns after losing the control and the new one after gaining it, and a null parent
// just detaches.
void TControl::SetParent(TControl* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->Realign();
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->Realign();
  }
}

// A pure move only stores the new position; only a size change realigns the children and calls
// Resized.
void TControl::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != Width || height != Height;
  const bool moved = left != Left || top != Top;
  if (!resized && !moved) return;
  Left = left;
  Top = top;
  Width = width;
  Height = height;
  if (resized) {
    Realign();
    Resized();
  }
  // A control that takes a part of its parent's space makes the others move.
  if (resized && parent_ && Align != alNone && Align != alClient) parent_->Realign();
}

// Adds the offsets of every ancestor except the topmost, so the result is relative to the form's
// client area; a control at (5,5) in a panel at (10,20) on the form gives (15,25).
TRect TControl::ScreenRect() const {
  TRect r = BoundsRect();
  for (const TControl* p = parent_; p && p->parent_; p = p->parent_) {
    r.Left += p->Left;
    r.Top += p->Top;
  }
  return r;
}

// Realigns even when the value is unchanged.
void TControl::SetAlign(TAlign a) {
  Align = a;
  if (parent_) parent_->Realign();
}

// Only an aligned control's visibility affects layout; an alNone control keeps its place either
// way.
void TControl::SetVisible(bool v) {
  if (Visible == v) return;
  Visible = v;
  if (parent_ && Align != alNone) parent_->Realign();
}

// Hidden if this control or any ancestor is invisible, or if an ancestor page is not its
// notebook's active page. Pages are matched by caption, so pages that share a caption count as
// active together.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->Visible) return false;
    if (auto* page = dynamic_cast<const TPage*>(c)) {
      auto* nb = dynamic_cast<const TNotebook*>(page->Parent());
      if (nb && nb->ActivePage() != page->Caption()) return false;
    }
  }
  return true;
}

// Uses its own font if set, otherwise asks the parent, recursing up the tree, and falls back to a
// default TFont at the root.
TFont TControl::Font() const {
  if (font_) return *font_;
  if (parent_) return parent_->Font();
  return TFont{};
}

// After this, font changes on the parent no longer reach this control.
void TControl::SetFont(const TFont& f) { font_ = f; }

void TControl::Click() { Fire(OnClick); }
void TControl::DblClick() { Fire(OnDblClick); }

// Docks visible children inside ClientRect in passes top, bottom, left, right, client, each taking
// a strip and shrinking what is left. Example: area 200x100, top child of height 20, left child of
// width 50, client child gives (0,0,200,20), (0,20,50,80) and (50,20,150,80).
void TControl::Realign() {
  TRect area = ClientRect();
  int left = area.Left, top = area.Top, right = area.Left + area.Width, bottom = area.Top + area.Height;
  // Clamps negative sizes to zero, skips a control already in place, and recurses only when the
  // size changes.
  auto place = [](TControl* c, int l, int t, int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (c->Left == l && c->Top == t && c->Width == w && c->Height == h) return;
    const bool resized = c->Width != w || c->Height != h;
    c->Left = l;
    c->Top = t;
    c->Width = w;
    c->Height = h;
    if (resized) {
      c->Realign();
      c->Resized();
    }
  };
  // All alTop and alBottom children are placed before the side ones, so top and bottom strips span
  // the full width.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : children_) {
      if (c->Align != pass || !c->Visible) continue;
      switch (pass) {
        case alTop:
          place(c, left, top, right - left, c->Height);
          top += c->Height;
          break;
        case alBottom:
          place(c, left, bottom - c->Height, right - left, c->Height);
          bottom -= c->Height;
          break;
        case alLeft:
          place(c, left, top, c->Width, bottom - top);
          left += c->Width;
          break;
        case alRight:
          place(c, right - c->Width, top, c->Width, bottom - top);
          right -= c->Width;
          break;
        // Several alClient children all receive the same rectangle.
        case alClient: place(c, left, top, right - left, bottom - top); break;
        default: break;
      }
    }
  }
  // The pages of a notebook cover it whole.
  if (auto* nb = dynamic_cast<TNotebook*>(this))
    for (auto& page : nb->Pages()) place(page.get(), 0, 0, Width, Height);
}

// Hint is the only text property a bare control publishes.
bool TControl::Publishes(std::string_view p) const { return p == "Hint"; }

std::string TControl::GetTextProperty(std::string_view p) const { return p == "Hint" ? Hint : ""; }

void TControl::SetTextProperty(std::string_view p, const std::string& value) {
  if (p == "Hint") Hint = value;
}

// Left, Top, Width and Height set raw fields instead of calling SetBounds, so loading triggers no
// layout. Font properties copy the inherited font first, then pin it on this control.
bool TControl::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Left") Left = v.Int(p);
  else if (p == "Top") Top = v.Int(p);
  else if (p == "Width") Width = v.Int(p);
  else if (p == "Height") Height = v.Int(p);
  else if (p == "Align") Align = EnumValue<TAlign>(p, v, kAligns);
  else if (p == "Visible") Visible = v.Bool(p);
  else if (p == "Enabled") Enabled = v.Bool(p);
  else if (p == "Color") Color = ColorValue(p, v);
  else if (p == "Hint") Hint = v.Str(p);
  else if (p == "ShowHint") ShowHint = v.Bool(p);
  else if (p == "Font.Name") { TFont f = Font(); f.Name = v.Str(p); SetFont(f); }
  else if (p == "Font.Height") { TFont f = Font(); f.Height = v.Int(p); SetFont(f); }
  else if (p == "Font.Color") { TFont f = Font(); f.Color = ColorValue(p, v); SetFont(f); }
  else if (p == "Font.Style") {
    TFont f = Font();
    // Bold only when the list contains fsBold; a value that is not a list clears bold.
    f.Bold = v.kind == Value::List && std::find(v.items.begin(), v.items.end(), "fsBold") != v.items.end();
    SetFont(f);
  } else return false;
  return true;
}

// ---------------------------------------------------------------------------------------
TRect TPanel::ClientRect() const {
  // Each bevel that is not bvNone takes BevelWidth from every side; with both bevels and width 2,
  // a 100x50 panel gives a client area of (4,4,92,42).
  const int inset = ((BevelOuter != bvNone) + (BevelInner != bvNone)) * BevelWidth;
  return {inset, inset, std::max(Width - 2 * inset, 0), std::max(Height - 2 * inset, 0)};
}

bool TPanel::Publishes(std::string_view p) const { return p == "Caption" || TControl::Publishes(p); }
std::string TPanel::GetTextProperty(std::string_view p) const {
  return p == "Caption" ? Caption : TControl::GetTextProperty(p);
}
void TPanel::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "Caption") Caption = v;
  else TControl::SetTextProperty(p, v);
}
bool TPanel::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Caption") Caption = v.Str(p);
  else if (p == "BevelInner") BevelInner = EnumValue<TBevelCut>(p, v, kBevelCuts);
  else if (p == "BevelOuter") BevelOuter = EnumValue<TBevelCut>(p, v, kBevelCuts);
  else if (p == "BevelWidth") BevelWidth = v.Int(p);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

bool TLabel::Publishes(std::string_view p) const { return p == "Caption" || TControl::Publishes(p); }
std::string TLabel::GetTextProperty(std::string_view p) const {
  return p == "Caption" ? Caption : TControl::GetTextProperty(p);
}
void TLabel::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "Caption") Caption = v;
  else TControl::SetTextProperty(p, v);
}
bool TLabel::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Caption") Caption = v.Str(p);
  else if (p == "Transparent") Transparent = v.Bool(p);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

TEdit::TEdit(TForm* owner, std::string name) : TControl(owner, std::move(name)) { Color = clWindow; }

// OnChange fires only when the text really changes.
void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Fire(OnChange);
}

bool TEdit::Publishes(std::string_view p) const { return p == "Text" || TControl::Publishes(p); }
std::string TEdit::GetTextProperty(std::string_view p) const {
  return p == "Text" ? text_ : TControl::GetTextProperty(p);
}
void TEdit::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "Text") SetText(v);
  else TControl::SetTextProperty(p, v);
}
bool TEdit::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Text") text_ = v.Str(p);  // design texts run no handler
  else if (p == "ReadOnly") ReadOnly = v.Bool(p);
  else if (p == "BevelKind") BevelKind = EnumValue<TBevelKind>(p, v, kBevelKinds);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

// Publishes only Hint, so Text, which TEdit publishes, is hidden here.
bool TDBEdit::Publishes(std::string_view p) const { return p == "Hint"; }
bool TDBEdit::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "DataSource") DataSource = v.Ident(p);
  else if (p == "DataField") DataField = v.Str(p);
  else return TEdit::SetDesignProperty(p, v);
  return true;
}

TMemo::TMemo(TForm* owner, std::string name) : TControl(owner, std::move(name)) { Color = clWindow; }
bool TMemo::Publishes(std::string_view p) const { return p == "Lines" || TControl::Publishes(p); }
// Returns a pointer into the member, so a caller edits Lines in place; the pointer stays valid for
// the memo's lifetime.
std::vector<std::string>* TMemo::ListProperty(std::string_view p) { return p == "Lines" ? &Lines : nullptr; }
bool TMemo::SetDesignProperty(const std::string& p, const Value& v) {
  // Lines.Strings replaces the whole list.
  if (p == "Lines.Strings") Lines = v.items;
  else if (p == "ReadOnly") ReadOnly = v.Bool(p);
  else if (p == "Alignment") Alignment = EnumValue<TAlignment>(p, v, kAlignments);
  else if (p == "ScrollBars") ScrollBars = EnumValue<TScrollStyle>(p, v, kScrollStyles);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

TListBox::TListBox(TForm* owner, std::string name) : TControl(owner, std::move(name)) { Color = clWindow; }
// The key is passed by reference, so a handler may change it.
void TListBox::KeyDown(uint16_t& key, TShiftState shift) { Fire(OnKeyDown, key, shift); }
bool TListBox::Publishes(std::string_view p) const { return p == "Items" || TControl::Publishes(p); }
std::vector<std::string>* TListBox::ListProperty(std::string_view p) { return p == "Items" ? &Items : nullptr; }
bool TListBox::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Items.Strings") Items = v.items;
  else if (p == "ItemIndex") ItemIndex = v.Int(p);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

TComboBox::TComboBox(TForm* owner, std::string name) : TControl(owner, std::move(name)) { Color = clWindow; }
// No range check is made, and OnChange fires even when the index is unchanged.
void TComboBox::Pick(int index) {
  ItemIndex = index;
  Fire(OnChange);
}
bool TComboBox::Publishes(std::string_view p) const {
  return p == "Text" || p == "Items" || TControl::Publishes(p);
}
std::string TComboBox::GetTextProperty(std::string_view p) const {
  // Text is derived from ItemIndex, and an out-of-range index such as -1 gives "". There is no
  // setter: writing Text falls through to TControl and is ignored.
  if (p == "Text") return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size()) ? Items[ItemIndex] : "";
  return TControl::GetTextProperty(p);
}
std::vector<std::string>* TComboBox::ListProperty(std::string_view p) { return p == "Items" ? &Items : nullptr; }
bool TComboBox::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Items.Strings") Items = v.items;
  else if (p == "ItemIndex") ItemIndex = v.Int(p);
  else if (p == "Style") v.Ident(p);  // a drop-down list is the only style the window uses
  else return TControl::SetDesignProperty(p, v);
  return true;
}

// A disabled box ignores the click. The state flips before the handler runs, so OnClick sees the
// new value.
void TCheckBox::Click() {
  if (!Enabled) return;
  Checked = !Checked;
  TControl::Click();
}
bool TCheckBox::Publishes(std::string_view p) const { return p == "Caption" || TControl::Publishes(p); }
std::string TCheckBox::GetTextProperty(std::string_view p) const {
  return p == "Caption" ? Caption : TControl::GetTextProperty(p);
}
void TCheckBox::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "Caption") Caption = v;
  else TControl::SetTextProperty(p, v);
}
bool TCheckBox::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Caption") Caption = v.Str(p);
  else if (p == "Checked") Checked = v.Bool(p);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

// Pressing a button in a group releases the other buttons under the same parent that share its
// group index. Their Down field is set directly, so no handler of theirs runs; group 0 means no
// grouping.
void TSpeedButton::SetDown(bool down) {
  if (down && GroupIndex != 0 && Parent()) {
    for (TControl* c : Parent()->Controls())
      if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b != this && b->GroupIndex == GroupIndex) b->Down = false;
  }
  Down = down;
}
void TSpeedButton::Click() {
  if (!Enabled) return;
  // An ungrouped button's Down never changes on a click. With AllowAllUp a click toggles it;
  // without AllowAllUp the button stays down.
  if (GroupIndex != 0) SetDown(AllowAllUp ? !Down : true);
  TControl::Click();
}
bool TSpeedButton::Publishes(std::string_view p) const { return p == "Caption" || TControl::Publishes(p); }
std::string TSpeedButton::GetTextProperty(std::string_view p) const {
  return p == "Caption" ? Caption : TControl::GetTextProperty(p);
}
void TSpeedButton::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "Caption") Caption = v;
  else TControl::SetTextProperty(p, v);
}
bool TSpeedButton::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Caption") Caption = v.Str(p);
  else if (p == "Glyph") Glyph = v.Str(p);
  else if (p == "Flat") Flat = v.Bool(p);
  else if (p == "GroupIndex") GroupIndex = v.Int(p);
  else if (p == "Down") Down = v.Bool(p);
  else if (p == "AllowAllUp") AllowAllUp = v.Bool(p);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

void TBitBtn::Click() {
  if (!Enabled) return;
  // The form's ModalResult is set before the OnClick handler runs, so the handler can still
  // override it.
  if (ModalResult != mrNone && Owner()) Owner()->ModalResult = ModalResult;
  TControl::Click();
}
bool TBitBtn::Publishes(std::string_view p) const { return p == "Caption" || TControl::Publishes(p); }
std::string TBitBtn::GetTextProperty(std::string_view p) const {
  return p == "Caption" ? Caption : TControl::GetTextProperty(p);
}
void TBitBtn::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "Caption") Caption = v;
  else TControl::SetTextProperty(p, v);
}
bool TBitBtn::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Caption") Caption = v.Str(p);
  else if (p == "ModalResult") ModalResult = v.Int(p);
  else if (p == "Kind") {
    // bkOK overwrites Caption and ModalResult; a Caption or ModalResult that comes later in the
    // design overrides them in turn.
    Kind = EnumValue<TBitBtnKind>(p, v, kBitBtnKinds);
    if (Kind == bkOK) {
      Caption = "OK";
      ModalResult = mrOk;
    }
  } else return TControl::SetDesignProperty(p, v);
  return true;
}

// ---------------------------------------------------------------------------------------
TStringGrid::TStringGrid(TForm* owner, std::string name, int colCount, int rowCount)
    : TControl(owner, std::move(name)), cols_(colCount), rows_(rowCount),
      cells_(static_cast<size_t>(colCount) * rowCount) {
  Color = clWindow;
}

// Cells are stored row-major. The overlap keeps each cell at the same (col,row), cells outside it
// are dropped and new cells start empty; going from 3x2 to 2x3, cell (1,1) moves from index 4 to
// index 3.
void TStringGrid::SetSize(int colCount, int rowCount) {
  if (colCount < 0 || rowCount < 0) throw std::out_of_range("Grid size out of range");
  std::vector<std::string> cells(static_cast<size_t>(colCount) * rowCount);
  for (int r = 0; r < std::min(rows_, rowCount); ++r)
    for (int c = 0; c < std::min(cols_, colCount); ++c)
      cells[static_cast<size_t>(r) * colCount + c] = std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
  cells_ = std::move(cells);
  cols_ = colCount;
  rows_ = rowCount;
}

// Throws out_of_range outside the grid, so both overloads share the bounds check.
std::string& TStringGrid::Cells(int col, int row) {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_) throw std::out_of_range("Grid index out of range");
  return cells_[static_cast<size_t>(row) * cols_ + col];
}

const std::string& TStringGrid::Cells(int col, int row) const {
  return const_cast<TStringGrid*>(this)->Cells(col, row);
}

// Cells in fixed rows or columns are ignored. Out-of-range cells throw before OnSetEditText, and
// the handler sees the value already stored.
void TStringGrid::EditCell(int col, int row, const std::string& value) {
  if (row < FixedRows || col < FixedCols) return;  // fixed cells are headers, never edited
  Cells(col, row) = value;
  Fire(OnSetEditText, col, row, value);
}

bool TStringGrid::Publishes(std::string_view p) const { return p == "RowCount" || TControl::Publishes(p); }
bool TStringGrid::SetDesignProperty(const std::string& p, const Value& v) {
  // ColCount and RowCount resize immediately and keep the contents; the fixed counts are not
  // checked against the size.
  if (p == "ColCount") SetSize(v.Int(p), rows_);
  else if (p == "RowCount") SetSize(cols_, v.Int(p));
  else if (p == "FixedCols") FixedCols = v.Int(p);
  else if (p == "FixedRows") FixedRows = v.Int(p);
  else if (p == "DefaultColWidth") DefaultColWidth = v.Int(p);
  else if (p == "DefaultRowHeight") DefaultRowHeight = v.Int(p);
  else if (p == "Editing") Editing = v.Bool(p);
  else if (p == "GradientCells") GradientCells = v.Bool(p);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

TTabSet::TTabSet(TForm* owner, std::string name) : TControl(owner, std::move(name)) {}
// Ignores an out-of-range tab or the current tab. TabIndex changes only after the handler, which
// can veto by clearing allow and sees the old index while it runs.
void TTabSet::ClickTab(int newTab) {
  if (newTab < 0 || newTab >= static_cast<int>(Tabs.size()) || newTab == TabIndex) return;
  bool allow = true;
  Fire(OnChange, newTab, allow);
  if (allow) TabIndex = newTab;
}
bool TTabSet::Publishes(std::string_view p) const { return p == "Tabs" || TControl::Publishes(p); }
std::vector<std::string>* TTabSet::ListProperty(std::string_view p) { return p == "Tabs" ? &Tabs : nullptr; }
bool TTabSet::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Tabs.Strings") Tabs = v.items;
  else if (p == "TabIndex") TabIndex = v.Int(p);
  else if (p == "TabPosition") TabsOnTop = v.Ident(p) == "tpTop";
  else if (p == "SoftTop" || p == "Style") { /* drawing detail of the tabs; the renderer has one look */ }
  else return TControl::SetDesignProperty(p, v);
  return true;
}

bool TStatusBar::Publishes(std::string_view p) const {
  return p == "SimpleText" || p == "Panels" || TControl::Publishes(p);
}
std::string TStatusBar::GetTextProperty(std::string_view p) const {
  return p == "SimpleText" ? SimpleText : TControl::GetTextProperty(p);
}
void TStatusBar::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "SimpleText") SimpleText = v;
  else TControl::SetTextProperty(p, v);
}

// The page takes the notebook's owner, and SetParent both lists it among the notebook's children
// and realigns.
TPage::TPage(TNotebook* notebook, std::string caption) : TControl(notebook->Owner(), std::move(caption)) {
  SetParent(notebook);
}

// The page is owned by the notebook, not adopted by the form. The first page becomes active, and
// Realign sizes it to the whole notebook.
TPage* TNotebook::AddPage(const std::string& caption) {
  pages_.push_back(std::make_unique<TPage>(this, caption));
  if (index_ < 0) index_ = 0;
  Realign();
  return pages_.back().get();
}

TPage* TNotebook::Page(const std::string& caption) const {
  for (auto& p : pages_)
    if (p->Caption() == caption) return p.get();
  return nullptr;
}

// An out-of-range index gives "", which makes Showing hide every page.
std::string TNotebook::ActivePage() const {
  return index_ >= 0 && index_ < static_cast<int>(pages_.size()) ? pages_[index_]->Caption() : "";
}

// An unknown caption leaves the index unchanged; with duplicate captions, the last match wins.
void TNotebook::SetActivePage(const std::string& caption) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i]->Caption() == caption) index_ = static_cast<int>(i);
}

bool TNotebook::SetDesignProperty(const std::string& p, const Value& v) {
  // Stored unchecked; ActivePage applies the range guard.
  if (p == "PageIndex") index_ = v.Int(p);
  else return TControl::SetDesignProperty(p, v);
  return true;
}

bool TImage::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Picture") Picture = v.Str(p);
  else if (p == "Transparent") Transparent = v.Bool(p);
  else if (p == "Center") Center = v.Bool(p);
  else if (p == "AutoSize" || p == "Stretch") v.Bool(p);  // natural size, never stretched
  else return TControl::SetDesignProperty(p, v);
  return true;
}

// A disabled navigator ignores the button. OnNavigate fires before OnClick.
void TDBNavigator::ClickButton(TNavigateBtn button) {
  if (!Enabled) return;
  Fire(OnNavigate, button);
  Fire(OnClick, button);
}
bool TDBNavigator::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "DataSource") DataSource = v.Ident(p);
  else if (p == "VisibleButtons") {
    const std::string_view names[] = {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert",
                                      "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh"};
    // Rebuilds the list in the design's order and skips unknown names without error; the names
    // must stay in the enum's order.
    VisibleButtons.clear();
    for (auto& item : v.items)
      for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == item) VisibleButtons.push_back(static_cast<TNavigateBtn>(i));
  } else return TControl::SetDesignProperty(p, v);
  return true;
}

// ---------------------------------------------------------------------------------------
TForm::TForm(std::string name) : TControl(nullptr, std::move(name)) {}

TForm::~TForm() {
  // Children go before their parents, so no control outlives the one it sits on.
  while (!owned_.empty()) owned_.pop_back();
}

// The form takes ownership; the returned pointer stays valid until the form is destroyed.
TComponent* TForm::Adopt(std::unique_ptr<TComponent> component) {
  owned_.push_back(std::move(component));
  return owned_.back().get();
}

// Returns the first component with that name, or nullptr.
TComponent* TForm::FindComponent(const std::string& name) const {
  for (auto& c : owned_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

// Only records the width and fires OnResize; Width is not changed and no realign runs.
void TForm::Resize(int outerWidth) {
  outerWidth_ = outerWidth;
  Fire(OnResize);
}

void TForm::DoCreate() { Fire(OnCreate); }

// OnShow fires at most once per form, however often it is shown.
void TForm::DoShow() {
  if (shownOnce_) return;
  shownOnce_ = true;
  Fire(OnShow);
}

// The form's name is recorded in ModalShown before the hook runs, and the hook's answer becomes
// the result.
int TForm::ShowModal() {
  ModalResult = mrNone;
  Application().ModalShown.push_back(Name());
  if (Application().OnShowModal) ModalResult = Application().OnShowModal(*this);
  else ModalResult = mrOk;  // headless: the box counts as closed at once
  return ModalResult;
}

bool TForm::Publishes(std::string_view p) const { return p == "Caption" || TControl::Publishes(p); }
std::string TForm::GetTextProperty(std::string_view p) const {
  return p == "Caption" ? Caption : TControl::GetTextProperty(p);
}
void TForm::SetTextProperty(std::string_view p, const std::string& v) {
  if (p == "Caption") Caption = v;
  else TControl::SetTextProperty(p, v);
}
bool TForm::SetDesignProperty(const std::string& p, const Value& v) {
  if (p == "Caption") Caption = v.Str(p);
  else if (p == "ClientWidth") SetClientSize(v.Int(p), Height);
  else if (p == "ClientHeight") SetClientSize(Width, v.Int(p));
  else if (p == "BorderStyle") BorderStyle = EnumValue<TBorderStyle>(p, v, kBorderStyles);
  else if (p == "BorderIcons") {
    // Only the maximize icon is tracked, by its presence in the list.
    BorderIconMaximize = std::find(v.items.begin(), v.items.end(), "biMaximize") != v.items.end();
  } else if (p == "Scaled") Scaled = v.Bool(p);
  else if (p == "Position") CenterOnScreen = v.Ident(p) == "poScreenCenter";
  else return TControl::SetDesignProperty(p, v);
  return true;
}

}  // namespace vcl
