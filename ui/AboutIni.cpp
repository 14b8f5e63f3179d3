/*
 * Writes a window's texts to an INI file and reads them back. ForEachText walks the window's
 * caption and each component's published text properties, numbered 1 to 13 through
 * vcl::kTextPropertyNames, and hands each text to a callback with its key. PropToFile writes each
 * text under the window's name. FileToProp walks the same properties in the same order, so its
 * keys match the ones written.
 */
#include "ui/AboutIni.h"

#include <cstdlib>
#include <exception>
#include <string_view>

#include "data/paths.h"
#include "platform/vcl/number_text.h"

namespace {

// Line break for the dialog texts in Create and ReportNilParameter.
const std::string kCrLf = "\r\n";
// Upper bound on how many numbered lines FileToProp reads into a list that starts out empty.
constexpr int kMaxReadLines = 65535;

// The property numbers whose lines are exported, with the only classes that export them:
// a class derived from one of these exports nothing, however it publishes the name.
bool ExportsLines(int p, const std::string& cls) {
  // The match on the class name is exact, so a descendant of TMemo is skipped for property 10.
  switch (p) {
    case 9: return cls == "TListBox" || cls == "TCheckListBox" || cls == "TComboBox";
    case 10: return cls == "TMemo";
    case 11: return cls == "TTabControl";
    default: return false;
  }
}

// A grid cell that is a number is data, not a text of the window: leading blanks, a sign,
// digits with a point and fraction, an exponent, and nothing after it.
bool IsNumber(const std::string& cell) {
  // Only spaces are stripped from the front, so a cell such as "  12.5" is checked as "12.5" and
  // counts as a number.
  std::string_view s = cell;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty()) return false;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // A tab or line break left at the front, or any blank at the end, makes the cell text, so " 12 "
  // is exported.
  if (blank(s.front()) || blank(s.back())) return false;
  long double value;
  return vcl::TryStrToFloat(s, value);
}

// Key("Memo1", prop) gives "Memo1.<prop>"; with an index of 2 it gives "Memo1.<prop>[2]".
std::string Key(const std::string& comp, std::string_view prop) { return comp + "." + std::string(prop); }
std::string Key(const std::string& comp, std::string_view prop, size_t i) {
  return Key(comp, prop) + "[" + std::to_string(i) + "]";
}

}  // namespace

std::unique_ptr<TIniEnv> TIniEnv::Create(const std::string& FileName) {
  // The path starts as the bare name, so a failure inside ExecutableFolder shows the name alone in
  // the dialog.
  std::string path = FileName;
  try {
    path = ExecutableFolder() + FileName;
    return std::unique_ptr<TIniEnv>(new TIniEnv(path));
  } catch (const std::exception& e) {
    vcl::MessageDlg(std::string(e.what()) + kCrLf + path + kCrLf + "Error create !", vcl::mtError, vcl::mbCancel);
  } catch (...) {
    vcl::MessageDlg("Unknown failure" + kCrLf + path + kCrLf + "Error create !", vcl::mtError, vcl::mbCancel);
  }
  // Reached only after one of the two handlers has shown its dialog; a successful creation has
  // already returned.
  std::exit(1);
}

void TIniEnv::ReportNilParameter(const std::string& method) {
  vcl::Application().Beep();
  vcl::MessageDlg("Unit AboutIni, procedure: " + method + kCrLf + "Parameter ThisForm is NIL!", vcl::mtError,
                  vcl::mbCancel);
}

bool TIniEnv::CheckFormAssigned(const vcl::TForm* ThisForm, const std::string& method) {
  if (ThisForm) return true;
  ReportNilParameter(method);
  return false;
}

void TIniEnv::PropToFile(vcl::TForm* ThisForm) {
  if (!CheckFormAssigned(ThisForm, "PropToFile")) return;
  const std::string section = ThisForm->Name();
  // Every text goes straight to WriteString under the section named after the window, in the order
  // ForEachText produces.
  ForEachText(*ThisForm, [&](const std::string& key, const std::string& value) { WriteString(section, key, value); });
}

void TIniEnv::ForEachText(vcl::TForm& ThisForm,
                          const std::function<void(const std::string& key, const std::string& value)>& text) {
  const std::string window = ThisForm.Name();
  text(Key(window, "Caption"), ThisForm.Caption);

  for (const auto& owned : ThisForm.Components()) {
    vcl::TComponent& c = *owned;
    const std::string cls = c.ClassName();
    for (int p = 1; p <= 13; ++p) {
      const std::string_view prop = vcl::kTextPropertyNames[p - 1];
      if (!c.Publishes(prop)) continue;
      // Properties 1 to 8 hold one text each; an empty value or a lone "-" is not exported.
      if (p <= 8) {
        const std::string value = c.GetTextProperty(prop);
        if (!value.empty() && value != "-") text(Key(c.Name(), prop), value);
      } else if (p <= 11) {
        if (!ExportsLines(p, cls)) continue;
        if (const std::vector<std::string>* lines = c.ListProperty(prop))
          for (size_t i = 0; i < lines->size(); ++i) text(Key(c.Name(), prop, i), (*lines)[i]);
      } else if (p == 12) {
        const auto* bar = dynamic_cast<const vcl::TStatusBar*>(&c);
        // The pointer test and the exact class name must both hold, so a class derived from
        // TStatusBar is skipped.
        if (cls != "TStatusBar" || !bar) continue;
        for (size_t i = 0; i < bar->Panels.size(); ++i) text(Key(c.Name(), prop, i), bar->Panels[i]);
      } else {
        const auto* g = dynamic_cast<const vcl::TStringGrid*>(&c);
        if (cls != "TStringGrid" || !g) continue;
        const vcl::TStringGrid& grid = *g;
        // Cells go column by column; empty and numeric cells get no key, so the grid's data stays
        // out of the file.
        for (int col = 0; col < grid.ColCount(); ++col)
          for (int row = 0; row < grid.RowCount(); ++row) {
            const std::string& cell = grid.Cells(col, row);
            if (cell.empty() || IsNumber(cell)) continue;
            text(Key(c.Name(), prop) + "[" + std::to_string(col) + "," + std::to_string(row) + "]", cell);
          }
      }
    }
  }
}

void TIniEnv::FileToProp(vcl::TForm* ThisForm) {
  if (!CheckFormAssigned(ThisForm, "FileToProp")) return;
  const std::string section = ThisForm->Name();
  // The default is empty, so a file without this key leaves the window with an empty caption.
  ThisForm->Caption = ReadString(section, Key(section, "Caption"), "");

  for (const auto& owned : ThisForm->Components()) {
    vcl::TComponent& c = *owned;
    const std::string cls = c.ClassName();
    for (int p = 1; p <= 13; ++p) {
      const std::string_view prop = vcl::kTextPropertyNames[p - 1];
      if (!c.Publishes(prop)) continue;
      if (p <= 8) {
        const std::string value = ReadString(section, Key(c.Name(), prop), "");
        // An absent or empty key leaves the property as it was.
        if (!value.empty()) c.SetTextProperty(prop, value);
      } else if (p <= 11) {
        if (!ExportsLines(p, cls)) continue;
        std::vector<std::string>* lines = c.ListProperty(prop);
        if (!lines) continue;
        // A list that already has lines keeps its count: only existing lines are replaced, and
        // only by non-empty values.
        if (!lines->empty()) {
          for (size_t i = 0; i < lines->size(); ++i) {
            const std::string value = ReadString(section, Key(c.Name(), prop, i), "");
            if (!value.empty()) (*lines)[i] = value;
          }
        } else {
          // An empty list is filled from index 0 up to the first absent or empty key; a gap ends
          // the read, so "[0]" and "[2]" alone give one line.
          for (size_t i = 0; i < kMaxReadLines; ++i) {
            std::string value = ReadString(section, Key(c.Name(), prop, i), "");
            if (value.empty()) break;
            lines->push_back(std::move(value));
          }
        }
      } else if (p == 12) {
        auto* bar = dynamic_cast<vcl::TStatusBar*>(&c);
        if (cls != "TStatusBar" || !bar) continue;
        auto& panels = bar->Panels;
        // Each existing panel takes the value read, so an absent key empties that panel; the
        // number of panels never changes.
        for (size_t i = 0; i < panels.size(); ++i) panels[i] = ReadString(section, Key(c.Name(), prop, i), "");
      } else {
        auto* g = dynamic_cast<vcl::TStringGrid*>(&c);
        if (cls != "TStringGrid" || !g) continue;
        vcl::TStringGrid& grid = *g;
        for (int col = 0; col < grid.ColCount(); ++col)
          for (int row = 0; row < grid.RowCount(); ++row) {
            std::string value = ReadString(
                section, Key(c.Name(), prop) + "[" + std::to_string(col) + "," + std::to_string(row) + "]", "");
            // Only non-empty values replace a cell, so numeric cells, which were never written,
            // keep their data.
            if (!value.empty()) grid.Cells(col, row) = std::move(value);
          }
      }
    }
  }
}
