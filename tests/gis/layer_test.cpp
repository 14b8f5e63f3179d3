#include <gtest/gtest.h>
#include <shapefil.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "map_fixture.h"
#include "platform/gis/layer.h"
#include "platform/gis/viewer.h"

using namespace gis;
using namespace kestrin_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const TGIS_Extent kWholePlane{-8.5e307, -8.5e307, 8.5e307, 8.5e307};

std::string CodeOf(const TGIS_Shape* s) { return s ? "[" + s->IdLo() + "]" : "none"; }

std::vector<std::string> Search(TGIS_LayerVector& layer, const TGIS_Extent& extent, Compare op,
                                const std::string& value) {
  std::vector<std::string> found;
  for (TGIS_Shape* s = layer.FindFirst(extent, "ID_LO", op, value); s; s = layer.FindNext())
    found.push_back(std::to_string(s->Uid()) + ":" + s->IdLo());
  return found;
}

}  // namespace

TEST(LayerLocate, InsideOnEdgeOrNearestEdgeWithinTolerance) {
  MapFolder folder;
  auto layer = OpenLayer(folder.Write("squares", kSquares));
  struct Case {
    TGIS_Point p;
    double tolerance;
    const char* expected;
  } cases[] = {
      {{5, 5}, 0, "[A]"},
      {{15, 5}, 0, "[B]"},
      {{35, 5}, 0, "[C]"},
      {{45, 15}, 0, "[C]"},          // on the island inside the hole
      {{41, 15}, 0.5, "none"},       // in the hole: 1 from its edge, 2 from the island
      {{41, 15}, 1, "[C]"},          // the hole's edge exactly at the tolerance
      {{10, 5}, 0, "[A]"},           // the shared edge: the lower record
      {{10, 10}, 0, "[A]"},          // a shared vertex
      {{-0.4, 5}, 0.5, "[A]"},
      {{-0.6, 5}, 0.5, "none"},
      {{-0.5, 5}, 0.5, "[A]"},
      {{24, 5}, 10, "[B]"},          // B 4 away, C 6: the nearer wins
      {{26, 5}, 5, "[C]"},           // C 4 away; B 6, beyond the tolerance
      {{25, 5}, 5, "[B]"},           // both 5 away: the lower record
      {{25, 50}, 1e9, "[C]"},        // nearest of all: the corner (30, 30)
      {{kNaN, 5}, 1e9, "none"},
      {{5, 5}, kNaN, "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodeOf(layer->Locate(c.p, c.tolerance)), c.expected) << c.p.X << " " << c.p.Y << " tol " << c.tolerance;
}

TEST(LayerLocate, FivePixelsAtTheCurrentZoom) {
  MapFolder folder;
  TViewerState map;
  map.SetClientSize(600, 400);  // full extent 0..60 x 0..30: Zoom 10, centre (30, 15)
  auto layer = std::make_unique<TGIS_LayerSHP>();
  layer->Path = folder.Write("squares", kSquares);
  map.Add(std::move(layer));
  ASSERT_EQ(map.Zoom(), 10);
  // The hole's left edge x = 40 lies at pixel 400; the island is 30 pixels further right.
  struct Case {
    int x;
    const char* expected;
  } cases[] = {{404, "[C]"}, {405, "[C]"}, {406, "none"}, {396, "[C]"}};
  for (const Case& c : cases)
    EXPECT_EQ(CodeOf(map.Items(0).Locate(map.ScreenToMap(c.x, 200), 5 / map.Zoom())), c.expected) << c.x;
}

TEST(LayerSearch, ExactBytesInRecordOrderOverAnExtent) {
  MapFolder folder;
  auto layer = OpenLayer(folder.Write("codes", R"(shape 17.01.00
ring
0 0
0 1
1 1
shape
ring
2 0
2 1
3 1
shape x'
ring
4 0
4 1
5 1
shape 17.01.00
ring
6 0
6 1
7 1
shape a
ring
8 0
8 1
9 1
)"));
  using V = std::vector<std::string>;
  EXPECT_EQ(Search(*layer, kWholePlane, Compare::NotEqual, ""), (V{"1:17.01.00", "3:x'", "4:17.01.00", "5:a"}));
  EXPECT_EQ(Search(*layer, kWholePlane, Compare::Equal, "17.01.00"), (V{"1:17.01.00", "4:17.01.00"}));
  EXPECT_EQ(Search(*layer, kWholePlane, Compare::Equal, "x' OR ID_LO <> '"), V{});
  EXPECT_EQ(Search(*layer, kWholePlane, Compare::Equal, "x'"), V{"3:x'"});
  EXPECT_EQ(Search(*layer, kWholePlane, Compare::Equal, "A"), V{});
  EXPECT_EQ(Search(*layer, kWholePlane, Compare::Equal, "17.01.00 "), V{});
  EXPECT_EQ(Search(*layer, kWholePlane, Compare::Equal, ""), V{"2:"});
  // Shapes whose extent meets the searched one, edges included.
  EXPECT_EQ(Search(*layer, TGIS_Extent{1, 0.5, 4, 0.5}, Compare::NotEqual, ""), (V{"1:17.01.00", "3:x'"}));
  EXPECT_EQ(Search(*layer, TGIS_Extent{10, 0, 11, 1}, Compare::NotEqual, ""), V{});
  EXPECT_EQ(Search(*layer, TGIS_Extent{kNaN, 0, 11, 1}, Compare::NotEqual, ""), V{});

  EXPECT_EQ(layer->FindNext(), nullptr);  // the search is over and stays over
  EXPECT_THROW(layer->FindFirst(kWholePlane, "NAZOV", Compare::Equal, ""), GisError);
  EXPECT_EQ(layer->FindNext(), nullptr);
  EXPECT_EQ(layer->Shape(0).GetField("id_lo"), "17.01.00");
  EXPECT_THROW(layer->Shape(0).GetField("NAZOV"), GisError);
}

TEST(LayerFile, ExtentComesFromTheVerticesAndNullShapesHaveNone) {
  MapFolder folder;
  auto layer = OpenLayer(folder.Write("squares", kSquares));
  ASSERT_EQ(layer->ShapeCount(), 4);
  const TGIS_Extent& e = layer->Extent();
  EXPECT_EQ((std::vector<double>{e.XMin, e.YMin, e.XMax, e.YMax}), (std::vector<double>{0, 0, 60, 30}));
  EXPECT_TRUE(layer->Shape(2).IsEmpty());
  EXPECT_TRUE(layer->Shape(2).Extent().IsEmpty());
  EXPECT_EQ(layer->Shape(2).GetField("ID_LO"), "");
  EXPECT_EQ(layer->Shape(3).PartCount(), 3);
}

// The dbf text as stored: trailing blanks go, leading ones stay, a blank field is the empty
// text. Written with shapelib directly, which keeps the blanks it is given.
TEST(LayerFile, IdLoDropsTrailingBlanksOnly) {
  MapFolder folder;
  std::string shp = folder.Write("blanks", "shape\nring\n0 0\n0 1\n1 1\nshape\nring\n0 0\n0 1\n1 1\n"
                                          "shape\nring\n0 0\n0 1\n1 1\nshape\nring\n0 0\n0 1\n1 1\n");
  std::string base = folder.Dir() + "/blanks";
  std::filesystem::remove(base + ".dbf");
  DBFHandle dbf = DBFCreate(base.c_str());
  ASSERT_NE(dbf, nullptr);
  ASSERT_EQ(DBFAddField(dbf, "ID_LO", FTString, 10, 0), 0);
  const char* stored[] = {" 17.01.00", "17.01.00  ", "   ", "a b"};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(DBFWriteStringAttribute(dbf, i, 0, stored[i]));
  DBFClose(dbf);
  auto layer = OpenLayer(shp);
  std::vector<std::string> read;
  for (int i = 0; i < 4; ++i) read.push_back(layer->Shape(i).GetField("ID_LO"));
  EXPECT_EQ(read, (std::vector<std::string>{" 17.01.00", "17.01.00", "", "a b"}));
}

namespace {

// Byte positions in a map of one square written by our writer: the first record's content
// starts at 108, its part count at 144, point count at 148, first part start at 152 and first
// vertex at 156; the first index entry at 100.
void PutLe32(std::vector<unsigned char>& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutBe32(std::vector<unsigned char>& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * (3 - i)));
}

void Patch(const std::string& path, const std::function<void(std::vector<unsigned char>&)>& change) {
  auto bytes = ReadBytes(path);
  change(bytes);
  WriteBytes(path, bytes);
}

void WriteDbf(const std::string& base, const char* field, DBFFieldType type, int records) {
  std::filesystem::remove(base + ".dbf");
  DBFHandle dbf = DBFCreate(base.c_str());
  DBFAddField(dbf, field, type, 8, 0);
  for (int i = 0; i < records; ++i)
    type == FTString ? DBFWriteStringAttribute(dbf, i, 0, "17.01.00") : DBFWriteIntegerAttribute(dbf, i, 0, 17);
  DBFClose(dbf);
}

void WritePoints(const std::string& base) {
  SHPHandle shp = SHPCreate(base.c_str(), SHPT_POINT);
  double x = 1, y = 2;
  SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
  SHPWriteObject(shp, -1, o);
  SHPDestroyObject(o);
  SHPClose(shp);
}

}  // namespace

TEST(LayerFile, EveryBadFileFailsOnceNamingTheFileAndPrintsNothing) {
  const std::string square = "shape 17.01.00\nring\n0 0\n0 10\n10 10\n10 0\n";
  struct Case {
    const char* name;
    const char* faultyFile;  // extension of the file the message must name
    std::function<void(const std::string& base)> spoil;
  } cases[] = {
      {"shp missing", ".shp", [](auto& b) { std::filesystem::remove(b + ".shp"); }},
      {"shx missing", ".shx", [](auto& b) { std::filesystem::remove(b + ".shx"); }},
      {"dbf missing", ".dbf", [](auto& b) { std::filesystem::remove(b + ".dbf"); }},
      {"shp empty", ".shp", [](auto& b) { std::filesystem::resize_file(b + ".shp", 0); }},
      {"shx empty", ".shx", [](auto& b) { std::filesystem::resize_file(b + ".shx", 0); }},
      {"dbf empty", ".dbf", [](auto& b) { std::filesystem::resize_file(b + ".dbf", 0); }},
      {"shp truncated", ".shp", [](auto& b) { std::filesystem::resize_file(b + ".shp", 150); }},
      {"shx truncated", ".shx", [](auto& b) { std::filesystem::resize_file(b + ".shx", 104); }},
      {"dbf truncated", ".dbf", [](auto& b) { std::filesystem::resize_file(b + ".dbf", 70); }},
      {"shp a folder", ".shp", [](auto& b) { std::filesystem::remove(b + ".shp"); std::filesystem::create_directory(b + ".shp"); }},
      {"no ID_LO", ".dbf", [](auto& b) { WriteDbf(b, "KOD", FTString, 1); }},
      {"numeric ID_LO", ".dbf", [](auto& b) { WriteDbf(b, "ID_LO", FTInteger, 1); }},
      {"more dbf records", ".dbf", [](auto& b) { WriteDbf(b, "ID_LO", FTString, 2); }},
      {"points", ".shp", [](auto& b) { WritePoints(b); }},
      {"NaN vertex", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { double n = kNaN; std::memcpy(&s[156], &n, 8); }); }},
      {"infinite vertex", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { double n = INFINITY; std::memcpy(&s[164], &n, 8); }); }},
      {"first part start 1", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { PutLe32(s, 152, 1); }); }},
      {"no parts but points", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { PutLe32(s, 144, 0); }); }},
      {"point count beyond the record", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { PutLe32(s, 148, 0x7FFFFFFF); }); }},
      {"negative part count", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { PutLe32(s, 144, 0xFFFFFFFF); }); }},
      {"record type line", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { PutLe32(s, 108, 3); }); }},
      {"record beyond the shp", ".shx", [](auto& b) { Patch(b + ".shx", [](auto& s) { PutBe32(s, 100, 0x7FFFFFFF); }); }},
      {"record length differs", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { PutBe32(s, 104, 2); }); }},
      {"shp length field", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { PutBe32(s, 24, 0xFFFFFFFF); }); }},
      {"not a shapefile", ".shp", [](auto& b) { Patch(b + ".shp", [](auto& s) { s[3] = 0; }); }},
      {"dbf record count huge", ".dbf", [](auto& b) { Patch(b + ".dbf", [](auto& s) { PutLe32(s, 4, 0xFFFFFFFF); }); }},
      {"dbf field wider than the record", ".dbf", [](auto& b) { Patch(b + ".dbf", [](auto& s) { s[48] = 0xFF; s[49] = 0xFF; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFolder folder;
    folder.Write("stanoviste", square);
    std::string base = folder.Dir() + "/stanoviste";
    c.spoil(base);
    TViewerState map;
    auto layer = std::make_unique<TGIS_LayerSHP>();
    layer->Path = base + ".shp";
    testing::internal::CaptureStderr();
    try {
      map.Add(std::move(layer));
      ADD_FAILURE() << "loaded";
    } catch (const LayerFileError& e) {
      EXPECT_EQ(e.File(), base + c.faultyFile) << e.what();
      EXPECT_NE(std::string(e.what()).find(base + c.faultyFile), std::string::npos) << e.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.PictureStale());
  }
}

// Map files copied from another system often carry upper-case extensions. Each file is the
// name asked for when that is there, else the one whose extension differs only in case; the
// layer then holds what those very files hold. Map "one" has a single square A, map "two"
// the squares of kSquares; a name in the list below is a file of "one" renamed to it, a name
// after '=' a file of "two" (or "junk" for bytes that are no map file).
TEST(LayerFile, CompanionsAreFoundWhateverTheCaseOfTheirExtension) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // "<name>" from map one, "<name>=two" or "<name>=junk"
    int shapes;                      // 0: the open fails
    const char* failingFile;         // named by the failure
  } cases[] = {
      {"lower case", {"stanoviste.shp", "stanoviste.shx", "stanoviste.dbf"}, 1, ""},
      {"upper-case companions", {"stanoviste.shp", "stanoviste.SHX", "stanoviste.DBF"}, 1, ""},
      {"mixed-case companions", {"stanoviste.shp", "stanoviste.sHx", "stanoviste.Dbf"}, 1, ""},
      {"every extension upper case", {"stanoviste.SHP", "stanoviste.SHX", "stanoviste.DBF"}, 1, ""},
      {"the exact name comes first",
       {"stanoviste.shp", "stanoviste.shx", "stanoviste.dbf", "stanoviste.SHX=junk", "stanoviste.DBF=junk"}, 1, ""},
      {"an exact name that is bad is not passed over",
       {"stanoviste.shp", "stanoviste.shx=junk", "stanoviste.SHX", "stanoviste.dbf"}, 0, "stanoviste.shx"},
      {"of several cases the first in byte order",
       {"stanoviste.shp", "stanoviste.SHX", "stanoviste.sHX=junk", "stanoviste.dbf"}, 1, ""},
      {"the files of the other map are read whole",
       {"stanoviste.shp=two", "stanoviste.SHX=two", "stanoviste.dbf=two", "stanoviste.DBF"}, 4, ""},
      {"a name that differs elsewhere is no companion",
       {"stanoviste.shp", "STANOVISTE.SHX", "stanoviste.dbf"}, 0, "stanoviste.shx"},
      {"an extension that only looks alike", {"stanoviste.shp", "stanoviste.shx.bak", "stanoviste.dbf"}, 0,
       "stanoviste.shx"},
      {"no .shp at all", {"stanoviste.SHX", "stanoviste.DBF"}, 0, "stanoviste.shp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFolder source, folder;
    const std::string one = source.Write("one", "shape A\nring\n0 0\n0 10\n10 10\n10 0\n");
    const std::string two = source.Write("two", kSquares);
    for (const std::string& file : c.files) {
      const size_t eq = file.find('=');
      const std::string name = file.substr(0, eq);
      const std::string from = eq == std::string::npos ? "one" : file.substr(eq + 1);
      if (from == "junk") {
        WriteBytes(folder.Dir() + "/" + name, std::vector<unsigned char>(120, 0x20));
        continue;
      }
      // The three letters after the first '.' say which of the map's three files it is.
      std::string ext = name.substr(name.find('.') + 1, 3);
      for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      std::filesystem::copy_file(source.Dir() + "/" + from + "." + ext, folder.Dir() + "/" + name);
    }
    TGIS_LayerSHP layer;
    layer.Path = folder.Dir() + "/stanoviste.shp";
    testing::internal::CaptureStderr();
    try {
      layer.Open();
      EXPECT_EQ(layer.ShapeCount(), c.shapes);
      EXPECT_EQ(layer.Shape(0).IdLo(), "A");
    } catch (const LayerFileError& e) {
      EXPECT_EQ(c.shapes, 0) << e.what();
      EXPECT_EQ(e.File(), folder.Dir() + "/" + c.failingFile) << e.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(layer.IsOpen(), c.shapes > 0);
  }
}
