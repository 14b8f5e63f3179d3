/*
 * Reads a textual form description into a form and collects its event bindings. A
 * recursive-descent Parser walks nested "object Name: Class ... end" blocks and "page 'Caption'
 * ... end" blocks. For each object it makes a component by class name, hands it to the form,
 * parents it and applies its design properties. Lines of the form "OnXxx = Handler" are only
 * recorded as bindings, which BuildForm returns. BindEvents later looks up each handler name in a
 * map, and AssignEvent stores the handler into the matching event field after checking its
 * signature. Parse errors throw runtime_error carrying the form name and a line number.
 */
#include "platform/vcl/form_builder.h"

#include <cctype>
#include <memory>
#include <stdexcept>

#include "platform/vcl/gis_viewer.h"

namespace vcl {

namespace {

using Value = TComponent::Value;

// Returns a new component of the named class owned by the form. The listed non-visual classes all
// become TNonVisual, keeping the class name as written. Any other name gives nullptr, which Body
// reports as an unknown class.
std::unique_ptr<TComponent> MakeComponent(TForm& form, const std::string& cls, const std::string& name) {
  TForm* f = &form;
  if (cls == "TPanel") return std::make_unique<TPanel>(f, name);
  if (cls == "TLabel") return std::make_unique<TLabel>(f, name);
  if (cls == "TEdit") return std::make_unique<TEdit>(f, name);
  if (cls == "TDBEdit") return std::make_unique<TDBEdit>(f, name);
  if (cls == "TMemo") return std::make_unique<TMemo>(f, name);
  if (cls == "TListBox") return std::make_unique<TListBox>(f, name);
  if (cls == "TCheckListBox") return std::make_unique<TCheckListBox>(f, name);
  if (cls == "TComboBox") return std::make_unique<TComboBox>(f, name);
  if (cls == "TCheckBox") return std::make_unique<TCheckBox>(f, name);
  if (cls == "TSpeedButton") return std::make_unique<TSpeedButton>(f, name);
  if (cls == "TBitBtn") return std::make_unique<TBitBtn>(f, name);
  if (cls == "TStringGrid") return std::make_unique<TStringGrid>(f, name);
  if (cls == "TTabSet") return std::make_unique<TTabSet>(f, name);
  if (cls == "TTabControl") return std::make_unique<TTabControl>(f, name);
  if (cls == "TStatusBar") return std::make_unique<TStatusBar>(f, name);
  if (cls == "TNotebook") return std::make_unique<TNotebook>(f, name);
  if (cls == "TImage") return std::make_unique<TImage>(f, name);
  if (cls == "TDBNavigator") return std::make_unique<TDBNavigator>(f, name);
  if (cls == "TGIS_ViewerWnd") return std::make_unique<TGIS_ViewerWnd>(f, name);
  static const std::string_view nonVisual[] = {"TDatabase", "TQuery", "TTable", "TDataSource",
                                               "TSaveDialog", "TOpenDialog", "TImageList"};
  for (auto nv : nonVisual)
    if (cls == nv) return std::make_unique<TNonVisual>(f, name, cls);
  return nullptr;
}

class Parser {
 public:
  Parser(TForm& form, std::string_view text) : form_(form), text_(text) {}

  // The outer object's name must equal the form's name, and its class word is read but ignored.
  // Anything but whitespace or comments after its final "end" fails. A last Realign lays out the
  // whole form.
  std::vector<TEventBinding> Run() {
    Skip();
    ExpectWord("object");
    std::string name = Word();
    Expect(':');
    std::string cls = Word();
    if (name != form_.Name()) Fail("the outer object must be the form " + form_.Name());
    (void)cls;
    Body(form_, &form_);
    Skip();
    if (pos_ < text_.size()) Fail("text after the form's end");
    form_.Realign();
    return std::move(bindings_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    int line = 1;
    for (size_t i = 0; i < pos_ && i < text_.size(); ++i) line += text_[i] == '\n';
    throw std::runtime_error("Form description of " + form_.Name() + ", line " + std::to_string(line) + ": " + what);
  }

  // Skips whitespace and "//" comments, each comment running to the end of its line.
  void Skip() {
    while (pos_ < text_.size()) {
      if (std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      else if (text_.compare(pos_, 2, "//") == 0) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else break;
    }
  }

  // Matches only a whole word and consumes nothing. "ending" does not match "end", because the
  // character after the match is a letter, digit or underscore.
  bool AtWord(std::string_view w) {
    Skip();
    if (text_.compare(pos_, w.size(), w) != 0) return false;
    size_t end = pos_ + w.size();
    return end >= text_.size() || !(std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_');
  }

  void ExpectWord(std::string_view w) {
    if (!AtWord(w)) Fail("expected " + std::string(w));
    pos_ += w.size();
  }

  void Expect(char c) {
    Skip();
    if (pos_ >= text_.size() || text_[pos_] != c) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  // A dot counts as part of a name, so a dotted property such as "Font.Name" comes back as one
  // word.
  std::string Word() {
    Skip();
    size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.'))
      ++pos_;
    if (start == pos_) Fail("expected a name");
    return std::string(text_.substr(start, pos_ - start));
  }

  // 'text' with '' for a quote; adjacent quoted pieces joined by + form one text.
  std::string Quoted() {
    std::string out;
    for (;;) {
      // Each piece must open with a quote, so a '+' not followed by another quoted piece fails
      // here. A newline inside a piece fails as unterminated.
      Expect('\'');
      for (;;) {
        if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated text");
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            out += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        out += text_[pos_++];
      }
      Skip();
      if (pos_ < text_.size() && text_[pos_] == '+') {
        ++pos_;
        continue;
      }
      return out;
    }
  }

  // The first character picks the kind. A quote gives Text, '(' a list of quoted texts, '[' a list
  // of words, and '-', '$' or a digit a Number. Anything else is read as an Identifier.
  Value ReadValue() {
    Skip();
    if (pos_ >= text_.size()) Fail("expected a value");
    Value v;
    char c = text_[pos_];
    if (c == '\'') {
      v.kind = Value::Text;
      v.text = Quoted();
    } else if (c == '(') {
      ++pos_;
      v.kind = Value::List;
      for (;;) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == ')') {
          ++pos_;
          break;
        }
        // Items in parentheses have no separator besides whitespace, and each must be quoted text.
        v.items.push_back(Quoted());
      }
    } else if (c == '[') {
      ++pos_;
      v.kind = Value::List;
      for (;;) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == ']') {
          ++pos_;
          break;
        }
        // Words in brackets may be separated by commas; a missing comma is also accepted.
        v.items.push_back(Word());
        Skip();
        if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
      }
    } else if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      v.kind = Value::Number;
      bool negative = c == '-';
      if (negative) ++pos_;
      int base = 10;
      // The sign comes before '$': "-$1F" reads base 16, digits "1F" = 31, then negates to -31.
      if (pos_ < text_.size() && text_[pos_] == '$') {
        base = 16;
        ++pos_;
      }
      size_t start = pos_;
      while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (start == pos_) Fail("expected a number");
      v.number = std::stoll(std::string(text_.substr(start, pos_ - start)), nullptr, base);
      if (negative) v.number = -v.number;
    } else {
      v.kind = Value::Identifier;
      v.text = Word();
    }
    return v;
  }

  // Properties and children of one object, up to its "end".
  void Body(TComponent& self, TControl* asParent) {
    for (;;) {
      Skip();
      // Running out of text inside any object, including nested ones, fails naming the unfinished
      // component.
      if (pos_ >= text_.size()) Fail("missing end of " + self.Name());
      if (AtWord("end")) {
        pos_ += 3;
        return;
      }
      if (AtWord("object")) {
        pos_ += 6;
        std::string name = Word();
        Expect(':');
        std::string cls = Word();
        // A repeated name fails before the second component is created.
        if (form_.FindComponent(name)) Fail("a second component named " + name);
        auto made = MakeComponent(form_, cls, name);
        if (!made) Fail("unknown class " + cls);
        TComponent* child = form_.Adopt(std::move(made));
        auto* control = dynamic_cast<TControl*>(child);
        if (control) {
          // asParent is null while the body belongs to a non-visual component, so a control nested
          // in one fails here. Non-visual children never need a parent.
          if (!asParent) Fail(name + " needs a control to sit on");
          control->SetParent(asParent);
        }
        Body(*child, control);
        // An aligned child takes its place now: its parent may have its final size already
        // and never be resized again (a notebook page, a panel placed by coordinates).
        if (control && control->Align != alNone) asParent->Realign();
        continue;
      }
      // Pages are not adopted by the form. Each page is its own parent for the controls in its
      // body.
      if (AtWord("page")) {
        pos_ += 4;
        auto* notebook = dynamic_cast<TNotebook*>(&self);
        if (!notebook) Fail("a page outside a notebook");
        TPage* page = notebook->AddPage(Quoted());
        Body(*page, page);
        continue;
      }
      std::string property = Word();
      Expect('=');
      // The event test needs an uppercase letter after "On". "OnClick = Button1Click" becomes a
      // binding, while a property named "Once" would be read as a value.
      if (property.size() > 2 && property.compare(0, 2, "On") == 0 &&
          std::isupper(static_cast<unsigned char>(property[2]))) {
        bindings_.push_back({&self, property, Word()});
        continue;
      }
      Value v = ReadValue();
      try {
        // SetDesignProperty returning false means the name is unknown. A wrong value kind throws
        // from the typed reads. Only properties that were set successfully are recorded in
        // DesignProperties.
        if (!self.SetDesignProperty(property, v)) Fail(self.ClassName() + " has no property " + property);
        form_.DesignProperties.push_back({&self, property});
      } catch (const std::runtime_error& e) {
        // Errors that already carry the description prefix pass through unchanged. Others are
        // wrapped with the component name and the current line.
        if (std::string_view(e.what()).find("Form description") == 0) throw;
        Fail(self.Name() + ": " + e.what());
      }
      // A size set after the children were placed lays them out again.
      if (auto* c = dynamic_cast<TControl*>(&self)) c->Realign();
    }
  }

  TForm& form_;
  std::string_view text_;
  size_t pos_ = 0;
  std::vector<TEventBinding> bindings_;
};

// The variant must hold exactly T. A handler of another kind throws, naming component and event.
template <class T>
const T& Need(const TEventHandler& h, const TComponent& c, const std::string& event) {
  if (auto* f = std::get_if<T>(&h)) return *f;
  throw std::runtime_error("Handler for " + c.Name() + "." + event + " has the wrong signature");
}

}  // namespace

std::vector<TEventBinding> BuildForm(TForm& form, std::string_view description) {
  return Parser(form, description).Run();
}

// The checks run from specific to general. A navigator's OnClick takes a TNavClickEvent before the
// generic TControl OnClick could claim it. Subclasses match through dynamic_cast: TDBEdit gets
// OnChange as a TEdit, TCheckListBox gets OnKeyDown as a TListBox, TTabControl gets OnChange as a
// TTabSet. An event no branch accepts throws.
void AssignEvent(TComponent& c, const std::string& event, const TEventHandler& h) {
  if (auto* gis = dynamic_cast<TGIS_ViewerWnd*>(&c)) {
    if (event == "OnAfterPaint") return void(gis->OnAfterPaint = Need<TNotifyEvent>(h, c, event));
    if (event == "OnMouseDown") return void(gis->OnMouseDown = Need<TMouseEvent>(h, c, event));
    if (event == "OnMouseMove") return void(gis->OnMouseMove = Need<TMouseMoveEvent>(h, c, event));
  }
  if (auto* nav = dynamic_cast<TDBNavigator*>(&c); nav && event == "OnClick")
    return void(nav->OnClick = Need<TNavClickEvent>(h, c, event));
  if (auto* tabs = dynamic_cast<TTabSet*>(&c); tabs && event == "OnChange")
    return void(tabs->OnChange = Need<TTabChangeEvent>(h, c, event));
  if (auto* grid = dynamic_cast<TStringGrid*>(&c); grid && event == "OnSetEditText")
    return void(grid->OnSetEditText = Need<TSetEditTextEvent>(h, c, event));
  if (auto* list = dynamic_cast<TListBox*>(&c); list && event == "OnKeyDown")
    return void(list->OnKeyDown = Need<TKeyEvent>(h, c, event));
  if (auto* edit = dynamic_cast<TEdit*>(&c); edit && event == "OnChange")
    return void(edit->OnChange = Need<TNotifyEvent>(h, c, event));
  if (auto* combo = dynamic_cast<TComboBox*>(&c); combo && event == "OnChange")
    return void(combo->OnChange = Need<TNotifyEvent>(h, c, event));
  if (auto* form = dynamic_cast<TForm*>(&c)) {
    if (event == "OnCreate") return void(form->OnCreate = Need<TNotifyEvent>(h, c, event));
    if (event == "OnShow") return void(form->OnShow = Need<TNotifyEvent>(h, c, event));
    if (event == "OnResize") return void(form->OnResize = Need<TNotifyEvent>(h, c, event));
  }
  if (auto* control = dynamic_cast<TControl*>(&c)) {
    if (event == "OnClick") return void(control->OnClick = Need<TNotifyEvent>(h, c, event));
    if (event == "OnDblClick") return void(control->OnDblClick = Need<TNotifyEvent>(h, c, event));
  }
  throw std::runtime_error(c.Name() + " has no event " + event);
}

// Handler names absent from the map are collected in binding order, repeats included, rather than
// thrown. A signature or event error from AssignEvent still throws, leaving earlier bindings
// assigned.
std::vector<std::string> BindEvents(const std::vector<TEventBinding>& bindings,
                                    const std::map<std::string, TEventHandler>& handlers) {
  std::vector<std::string> missing;
  for (auto& b : bindings) {
    auto it = handlers.find(b.handler);
    if (it == handlers.end()) missing.push_back(b.handler);
    else AssignEvent(*b.component, b.event, it->second);
  }
  return missing;
}

}  // namespace vcl
