/*
 * Turns outline text into OutlineShape values and writes them as a polygon shapefile with one
 * ID_LO text field. ParseOutline reads the text line by line: it opens shapes and rings and
 * appends each vertex to the last ring of the last shape, checking a ring only once something
 * after it begins. WriteShapefile writes all three files under a "-partial" name, closes and
 * orients each ring, and keeps shapelib's error messages in a per-thread string. It renames the
 * files to the final names only after everything has succeeded.
 */
#include "sample/tools/map_outline.h"

#include <shapefil.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

namespace sample_map {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Accepts a word only when all of it is consumed, so "1.5x" or "1,5" fail; "inf" and "nan" parse
// but are refused as not finite.
bool ReadNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A line of only blanks and tabs gives an empty string; whenever b is found, e is found too, so
// the substring is well defined.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

std::vector<OutlineShape> ParseOutline(std::istream& in, const std::string& sourceName) {
  std::vector<OutlineShape> shapes;
  int lineNo = 0, ringLine = 0;
  auto fail = [&](int at, const std::string& what) {
    throw OutlineError(sourceName + ":" + std::to_string(at) + ": " + what);
  };
  // A ring is checked when the next one, the next shape or the end of the text comes.
  auto finishRing = [&] {
    // Before the first ring of the current shape there is nothing to check.
    if (shapes.empty() || shapes.back().rings.empty()) return;
    // The ring is copied: the stored ring keeps its closing vertex, and only the count ignores it.
    // A B C A becomes A B C and passes; A B A becomes A B and fails, reported at the line of its
    // "ring".
    auto ring = shapes.back().rings.back();
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    if (ring.size() < 3) fail(ringLine, "a ring needs at least three vertices");
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // Drops the carriage return of Windows line ends so the last number on a line still parses.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = Words(line);
    // Words skips leading blanks, so an indented '#' still marks a comment.
    if (words.empty() || words[0][0] == '#') continue;
    if (words[0] == "shape") {
      finishRing();
      // The first word is "shape", so find hits the keyword. Everything after it, trimmed, becomes
      // the code, which is empty when nothing follows.
      std::string code = Trim(line.substr(line.find("shape") + 5));
      // More than two words means the code itself holds a blank, as in "shape A B".
      if (words.size() > 2) fail(lineNo, "a region code has no blanks: \"" + code + "\"");
      shapes.push_back(OutlineShape{code, {}});
    } else if (words[0] == "ring") {
      if (shapes.empty()) fail(lineNo, "a ring outside any shape");
      if (words.size() != 1) fail(lineNo, "\"ring\" stands alone on its line");
      // The previous ring is checked before the new one is appended; ringLine then points at the
      // new ring's line for its own later check.
      finishRing();
      shapes.back().rings.emplace_back();
      ringLine = lineNo;
    } else {
      OutlinePoint p;
      // The format is checked before placement, so a malformed line that sits in no ring reports
      // the format error.
      if (words.size() != 2 || !ReadNumber(words[0], p.X) || !ReadNumber(words[1], p.Y))
        fail(lineNo, "expected \"shape\", \"ring\" or two finite numbers X Y: \"" + Trim(line) + "\"");
      if (shapes.empty() || shapes.back().rings.empty()) fail(lineNo, "a vertex outside any ring");
      shapes.back().rings.back().push_back(p);
    }
  }
  // The last ring has no successor, so it is checked here. An empty text gives no shapes.
  finishRing();
  return shapes;
}

namespace {

// Shapelib's complaints are kept for our own message instead of being printed.
thread_local std::string t_complaint;
// A null message is stored as empty, so Fail adds nothing.
void Keep(const char* message) { t_complaint = message ? message : ""; }

SAHooks QuietHooks() {
  SAHooks h;
  SASetupDefaultHooks(&h);
  h.Error = Keep;
  return h;
}

[[noreturn]] void Fail(const std::string& what) {
  // Shapelib's last message, if there is one, is appended in parentheses.
  throw std::runtime_error(what + (t_complaint.empty() ? "" : " (" + t_complaint + ")"));
}

}  // namespace

void WriteShapefile(const std::string& basePath, const std::vector<OutlineShape>& shapes) {
  namespace fs = std::filesystem;
  const std::string partial = basePath + "-partial";  // no dot: shapelib would take it for an extension
  const char* extensions[] = {".dbf", ".shx", ".shp"};  // renamed in this order, the .shp last
  auto removePartial = [&] {
    std::error_code ec;
    for (const char* ext : extensions) fs::remove(partial + ext, ec);
  };
  // Leftovers of an earlier failed run are removed first, and errors in removing them are ignored.
  removePartial();
  // Clears a message left on this thread by an earlier call, which would otherwise make the check
  // after closing fail.
  t_complaint.clear();
  SAHooks hooks = QuietHooks();

  // Starts at 1 so that a map whose codes are all empty still gets a one-byte field. A code that
  // is too long fails before any file is created.
  size_t width = 1;
  for (const OutlineShape& s : shapes) width = std::max(width, s.code.size());
  if (width > 254) Fail("a region code is longer than 254 bytes");

  try {
    // The deleters close the handles on every path, including the throws below.
    std::unique_ptr<SHPInfo, void (*)(SHPHandle)> shp(SHPCreateLL(partial.c_str(), SHPT_POLYGON, &hooks), SHPClose);
    if (!shp) Fail("cannot create " + partial + ".shp");
    std::unique_ptr<DBFInfo, void (*)(DBFHandle)> dbf(DBFCreateLL(partial.c_str(), "LDID/87", &hooks), DBFClose);
    if (!dbf) Fail("cannot create " + partial + ".dbf");
    // The first added field gets index 0; any other result means failure.
    if (DBFAddField(dbf.get(), "ID_LO", FTString, static_cast<int>(width), 0) != 0) Fail("cannot add the field ID_LO");

    for (size_t i = 0; i < shapes.size(); ++i) {
      const OutlineShape& s = shapes[i];
      std::vector<double> x, y;
      std::vector<int> starts;
      for (const auto& ring : s.rings) {
        // starts holds each ring's first index into x and y. Open rings of 3 and 4 vertices give
        // starts 0 and 4, with 4 and 5 points once closed.
        starts.push_back(static_cast<int>(x.size()));
        for (const OutlinePoint& p : ring) x.push_back(p.X), y.push_back(p.Y);
        if (!(ring.front() == ring.back())) x.push_back(ring.front().X), y.push_back(ring.front().Y);
      }
      std::unique_ptr<SHPObject, void (*)(SHPObject*)> object(
          s.rings.empty()
              ? SHPCreateObject(SHPT_NULL, -1, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr)
              : SHPCreateObject(SHPT_POLYGON, -1, static_cast<int>(starts.size()), starts.data(), nullptr,
                                static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr),
          SHPDestroyObject);
      if (!object) Fail("cannot make shape " + std::to_string(i + 1));
      // Rewinding sets the ring orientations that the header promises.
      if (!s.rings.empty()) SHPRewindObject(shp.get(), object.get());
      if (SHPWriteObject(shp.get(), -1, object.get()) < 0) Fail("cannot write shape " + std::to_string(i + 1));
      // Record i of the table pairs with shape i of the .shp.
      if (!DBFWriteStringAttribute(dbf.get(), static_cast<int>(i), 0, s.code.c_str()))
        Fail("cannot write the code of shape " + std::to_string(i + 1));
    }
    shp.reset();  // closing writes the headers
    dbf.reset();
    // Errors that shapelib reports only through the hook, while writing or closing, still fail the
    // call.
    if (!t_complaint.empty()) Fail("writing " + partial + " failed");
  } catch (...) {
    // Any failure removes the partial files before the exception is rethrown.
    removePartial();
    throw;
  }
  // The .shp moves last, so a complete .shp appears under the final name only after its .dbf and
  // .shx. A failed rename removes the partial files that have not moved yet.
  for (const char* ext : extensions) {
    std::error_code ec;
    fs::rename(partial + ext, basePath + ext, ec);
    if (ec) {
      removePartial();
      Fail("cannot rename " + partial + ext + ": " + ec.message());
    }
  }
}

}  // namespace sample_map
