/*
 * Checks the sample shapefile against the region codes in its companion SQLite database, the
 * winding of its rings, and that neighbouring regions share exact vertices, then checks the
 * outline-text parser and writer. The helpers read the codes straight through SQLite, compute
 * twice a ring's signed area, and measure a point's distance to a segment. Each test opens its own
 * layer through OpenLayer, so no state passes between tests.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "map_fixture.h"
#include "platform/gis/layer.h"
#include "sample/tools/map_outline.h"

using namespace gis;
using namespace kestrin_test;

namespace {

const std::string kSampleMap = KESTRIN_SAMPLE_DIR "/stanoviste.shp";

std::vector<std::string> RegionCodesOfTheSampleDatabase() {
  sqlite3* db = nullptr;
  std::vector<std::string> codes;
  // If the open fails, codes stays empty and the size assertion of the first test fails;
  // sqlite3_close still runs, because a failed open can leave a handle to release.
  if (sqlite3_open_v2(KESTRIN_SAMPLE_DIR "/stanoviste.mdb", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // A failed prepare leaves st null, which the loop condition checks and sqlite3_finalize
    // accepts.
    sqlite3_prepare_v2(db, "SELECT ID_LO FROM LO", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) codes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return codes;
}

// Twice the signed area: negative for a clockwise ring with Y up.
double SignedArea2(std::span<const TGIS_Point> ring) {
  double sum = 0;
  // j starts at the last index, so the first term joins the last vertex to the first and closes
  // the ring. For the square (0,0),(1,0),(1,1),(0,1) only the last term is non-zero, (1-0)*(1+1) =
  // 2, so a counter-clockwise ring comes out positive.
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    sum += (ring[j].X - ring[i].X) * (ring[j].Y + ring[i].Y);
  return sum;
}

double DistanceToSegment(TGIS_Point p, TGIS_Point a, TGIS_Point b) {
  double dx = b.X - a.X, dy = b.Y - a.Y;
  // t projects p onto the line through a and b and is clamped to [0,1], so the nearest point stays
  // on the segment. With p=(1,1), a=(0,0), b=(2,0), t = 2/4 = 0.5 and the distance is hypot(0, 1)
  // = 1.
  double t = std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

}  // namespace

TEST(SampleMap, EveryRegionOncePlusAnUnknownCodeAndAnEmptyOne) {
  std::vector<std::string> regions = RegionCodesOfTheSampleDatabase();
  ASSERT_EQ(regions.size(), 35u);
  auto layer = OpenLayer(kSampleMap);
  std::map<std::string, int> onMap;
  // operator[] starts a missing code at 0, so this counts the shapes carrying each code.
  for (int i = 0; i < layer->ShapeCount(); ++i) ++onMap[layer->Shape(i).GetField("ID_LO")];
  for (const std::string& code : regions) {
    EXPECT_EQ(onMap[code], 1) << code;
    // Matched codes are erased, so only codes the database lacks are left for the next check.
    onMap.erase(code);
  }
  EXPECT_EQ(onMap, (std::map<std::string, int>{{"", 1}, {"99.01.00", 1}}));
  // 37 is the 35 database codes plus the empty code and the unknown one.
  EXPECT_EQ(layer->ShapeCount(), 37);
}

TEST(SampleMap, OutlinesRunClockwiseAndHolesTheOtherWay) {
  auto layer = OpenLayer(kSampleMap);
  int holes = 0;
  for (int i = 0; i < layer->ShapeCount(); ++i) {
    const TGIS_Shape& s = layer->Shape(i);
    ASSERT_GE(s.PartCount(), 1) << s.IdLo();
    // Part 0 is taken as the outline and must be clockwise; every further part is a hole and must
    // wind the other way.
    EXPECT_LT(SignedArea2(s.Part(0)), 0) << s.IdLo();
    for (int p = 1; p < s.PartCount(); ++p, ++holes) EXPECT_GT(SignedArea2(s.Part(p)), 0) << s.IdLo();
  }
  EXPECT_EQ(holes, 1);
}

// Regions that meet repeat each other's vertices: no vertex of one lies on an edge of another
// without being a vertex there too, and the karst region fills the hole of its neighbour.
TEST(SampleMap, NeighboursShareExactVertices) {
  auto layer = OpenLayer(kSampleMap);
  int shared = 0;
  for (int a = 0; a < layer->ShapeCount(); ++a)
    for (int b = 0; b < layer->ShapeCount(); ++b) {
      if (a == b) continue;
      const TGIS_Shape &sa = layer->Shape(a), &sb = layer->Shape(b);
      // The set compares doubles exactly, so a neighbour's vertex only counts if its coordinates
      // are identical.
      std::set<std::pair<double, double>> vertices;
      for (int p = 0; p < sb.PartCount(); ++p)
        for (const TGIS_Point& v : sb.Part(p)) vertices.insert({v.X, v.Y});
      for (int p = 0; p < sa.PartCount(); ++p)
        for (const TGIS_Point& v : sa.Part(p))
          for (int q = 0; q < sb.PartCount(); ++q) {
            auto ring = sb.Part(q);
            for (size_t i = 0; i + 1 < ring.size(); ++i)
              if (DistanceToSegment(v, ring[i], ring[i + 1]) < 1e-9) {
                EXPECT_TRUE(vertices.count({v.X, v.Y})) << sa.IdLo() << " on " << sb.IdLo() << ": " << v.X << " " << v.Y;
                ++shared;
              }
          }
    }
  // Each edge a vertex touches counts once, so a vertex at a corner of the other shape adds one
  // for each of the two edges meeting there.
  EXPECT_GT(shared, 100);

  auto find = [&](const char* code) {
    // The search box spans nearly the whole double range, so only the ID_LO comparison limits the
    // match.
    return layer->FindFirst({-8.5e307, -8.5e307, 8.5e307, 8.5e307}, "ID_LO", Compare::Equal, code);
  };
  TGIS_Shape* karst = find("18.01.00");
  TGIS_Shape* ore = find("17.02.00");
  ASSERT_TRUE(karst && ore && ore->PartCount() == 2);
  auto asSet = [](std::span<const TGIS_Point> ring) {
    std::set<std::pair<double, double>> s;
    for (const TGIS_Point& v : ring) s.insert({v.X, v.Y});
    return s;
  };
  // The rings are compared as sets, so neither their start vertex nor their opposite winding
  // matters.
  EXPECT_EQ(asSet(karst->Part(0)), asSet(ore->Part(1)));
  // The centre of the karst region lies inside the hole of its neighbour, so Locate must return
  // the karst shape there.
  EXPECT_EQ(layer->Locate({(karst->Extent().XMin + karst->Extent().XMax) / 2, (karst->Extent().YMin + karst->Extent().YMax) / 2}, 0),
            karst);
}

TEST(OutlineText, BadTextNamesItsLine) {
  // Each case gives outline text that must be refused, with the file:line prefix its message must
  // start with.
  struct Case {
    const char* text;
    const char* start;
  } cases[] = {
      {"ring\n", "map.txt:1: "},
      {"shape A\n1 2\n", "map.txt:2: "},
      {"shape A\nring\n1 2 3\n", "map.txt:3: "},
      {"shape A\nring\n1 x\n", "map.txt:3: "},
      {"shape A\nring\n1 nan\n", "map.txt:3: "},
      {"shape A\nring\n1,5 2\n", "map.txt:3: "},
      {"shape A B\n", "map.txt:1: "},
      {"# note\n\nshape A\nring\n0 0\n1 0\n0 0\nshape B\n", "map.txt:4: "},  // two vertices once closed
      {"shape A\nring\n0 0\n1 0\n1 1\nring extra\n", "map.txt:6: "},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    try {
      sample_map::ParseOutline(in, "map.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const sample_map::OutlineError& e) {
      // rfind(prefix, 0) == 0 is a prefix test on the message.
      EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
    }
  }
}

TEST(OutlineText, TheWriterClosesRingsAndKeepsCodesAndOrder) {
  MapFolder folder;
  auto layer = OpenLayer(folder.Write("squares", kSquares));
  std::vector<std::string> codes;
  std::vector<size_t> ringSizes;
  for (int i = 0; i < layer->ShapeCount(); ++i) {
    codes.push_back(layer->Shape(i).IdLo());
    for (int p = 0; p < layer->Shape(i).PartCount(); ++p) {
      auto ring = layer->Shape(i).Part(p);
      ringSizes.push_back(ring.size());
      // Every ring the writer stores must end on its first point.
      EXPECT_EQ(ring.front(), ring.back());
    }
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"A", "B", "", "C"}));
  // Four shapes with five rings means one shape has two parts, each closed square storing its
  // first corner twice.
  EXPECT_EQ(ringSizes, (std::vector<size_t>{5, 5, 5, 5, 5}));
}
