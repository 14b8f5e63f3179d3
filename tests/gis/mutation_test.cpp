// The sample map, spoiled in many seeded ways: cut short, bytes flipped, counts and lengths in
// the headers set to 0, -1 or huge, coordinates made NaN. Every variant must either fail with
// one clean LayerFileError or give a layer that answers Locate and a search; under the
// sanitizers any crash, leak or undefined step ends the run with a report.
//
// KESTRIN_MUTATION_SEED and KESTRIN_MUTATION_COUNT change the run; the seed and the working
// folder are printed. A run that dies leaves the folder behind with the spoiled files and
// variant.txt naming the variant: the makings of a fixture.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "map_fixture.h"
#include "platform/gis/layer.h"
#include "platform/gis/viewer.h"

using namespace gis;
using namespace kestrin_test;

namespace {

using Bytes = std::vector<unsigned char>;
enum FileKind { kShp, kShx, kDbf };
const char* const kExtensions[] = {".shp", ".shx", ".dbf"};

// A place in a file that holds a count, a length, a type or a coordinate.
struct Spot {
  size_t at;
  int width;  // 1, 2, 4 or 8 (8: a double)
  bool bigEndian;
};

std::uint32_t Be32(const Bytes& b, size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

std::vector<Spot> SpotsOf(FileKind kind, const Bytes& shp, const Bytes& shx) {
  std::vector<Spot> spots;
  if (kind == kDbf) return {{4, 4, false}, {8, 2, false}, {10, 2, false}, {43, 1, false}, {48, 2, false}, {80, 2, false}};
  spots = {{24, 4, true}, {32, 4, false}};
  for (size_t entry = 100; entry + 8 <= shx.size(); entry += 8) {
    if (kind == kShx) {
      spots.push_back({entry, 4, true});
      spots.push_back({entry + 4, 4, true});
      continue;
    }
    size_t offset = size_t(Be32(shx, entry)) * 2;
    if (offset + 60 > shp.size()) continue;
    for (size_t at : {offset + 4, offset + 8, offset + 44, offset + 48, offset + 52}) spots.push_back({at, 4, at == offset + 4});
    spots.push_back({offset + 56, 8, false});  // the first vertex of a one-ring shape
  }
  return spots;
}

void Put(Bytes& b, const Spot& s, std::uint64_t value) {
  if (s.at + s.width > b.size()) return;
  for (int i = 0; i < s.width; ++i) {
    int shift = 8 * (s.bigEndian ? s.width - 1 - i : i);
    b[s.at + i] = static_cast<unsigned char>(value >> shift);
  }
}

std::uint64_t PickValue(std::mt19937_64& rng, int width) {
  const double doubles[] = {NAN, INFINITY, -INFINITY, 1e308, -1e308, 0, 4.9e-324};
  if (width == 8) return std::bit_cast<std::uint64_t>(doubles[rng() % std::size(doubles)]);
  std::uint64_t mask = width == 4 ? 0xFFFFFFFFu : width == 2 ? 0xFFFFu : 0xFFu;
  const std::uint64_t choices[] = {0, mask, mask >> 1, (mask >> 1) + 1, 1, rng()};
  return choices[rng() % std::size(choices)] & mask;
}

// One variant: which file and what was done to it, for the message of a failure.
std::string Spoil(std::mt19937_64& rng, Bytes (&files)[3], FileKind& kind) {
  kind = static_cast<FileKind>(rng() % 3);
  Bytes& b = files[kind];
  std::string what = kExtensions[kind];
  switch (rng() % 3) {
    case 0: {
      size_t size = rng() % b.size();
      b.resize(size);
      return what + " cut to " + std::to_string(size) + " bytes";
    }
    case 1: {
      int flips = 1 + static_cast<int>(rng() % 8);
      // Half of the flips land in the headers, where a wrong byte matters most.
      size_t range = rng() % 2 ? std::min<size_t>(b.size(), kind == kDbf ? 96 : 160) : b.size();
      for (int i = 0; i < flips; ++i) b[rng() % range] ^= static_cast<unsigned char>(1 + rng() % 255);
      return what + " " + std::to_string(flips) + " bytes flipped";
    }
    default: {
      std::vector<Spot> spots = SpotsOf(kind, files[kShp], files[kShx]);
      const Spot& s = spots[rng() % spots.size()];
      std::uint64_t value = PickValue(rng, s.width);
      Put(b, s, value);
      return what + " value at " + std::to_string(s.at) + " set to " + std::to_string(value);
    }
  }
}

// Everything the window asks of a layer, on a layer that loaded.
void Exercise(std::unique_ptr<TGIS_LayerSHP> layer) {
  TGIS_Extent e = layer->Extent();
  const TGIS_Point points[] = {{e.XMin, e.YMin}, {e.XMax, e.YMax}, {e.XMin / 2 + e.XMax / 2, e.YMin / 2 + e.YMax / 2},
                               {19.9, 48.4}, {0, 0}};
  for (const TGIS_Point& p : points)
    for (double tolerance : {0.0, 0.01, 1e300, double(INFINITY)}) {
      if (TGIS_Shape* s = layer->Locate(p, tolerance)) {
        EXPECT_EQ(s->GetField("ID_LO"), s->IdLo());
      }
    }
  int found = 0;
  for (TGIS_Shape* s = layer->FindFirst({-8.5e307, -8.5e307, 8.5e307, 8.5e307}, "ID_LO", Compare::NotEqual, ""); s;
       s = layer->FindNext())
    ++found;
  EXPECT_LE(found, layer->ShapeCount());
  layer->FindFirst({-8.5e307, -8.5e307, 8.5e307, 8.5e307}, "ID_LO", Compare::Equal, "17.01.00");

  TViewerState map;
  map.SetClientSize(1000, 800);
  map.Add(std::move(layer));
  map.Paint();
  EXPECT_TRUE(std::isfinite(map.Zoom()) && map.Zoom() > 0);
  EXPECT_TRUE(std::isfinite(map.ZoomEx()) && map.ZoomEx() > 0);
  map.Items(0).Locate(map.ScreenToMap(500, 400), 5 / map.Zoom());
}

}  // namespace

TEST(MapMutation, SpoiledSampleFilesFailCleanlyOrStillAnswer) {
  const char* seedText = std::getenv("KESTRIN_MUTATION_SEED");
  const char* countText = std::getenv("KESTRIN_MUTATION_COUNT");
  std::uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : 20240917;
  int count = countText ? std::atoi(countText) : 1200;
  RecordProperty("seed", std::to_string(seed));

  const std::string sample = KESTRIN_SAMPLE_DIR "/stanoviste";
  Bytes intact[3];
  for (int k = 0; k < 3; ++k) intact[k] = ReadBytes(sample + kExtensions[k]);
  MapFolder folder;
  std::cout << "mutation seed " << seed << ", " << count << " variants in " << folder.Dir() << std::endl;
  const std::string base = folder.Dir() + "/stanoviste";
  for (int k = 0; k < 3; ++k) WriteBytes(base + kExtensions[k], intact[k]);

  int failed = 0, loaded = 0;
  for (int i = 0; i < count; ++i) {
    std::uint64_t variantSeed = seed + static_cast<std::uint64_t>(i);
    std::mt19937_64 rng(variantSeed);
    Bytes files[3] = {intact[0], intact[1], intact[2]};
    FileKind kind;
    std::string what = Spoil(rng, files, kind);
    std::string variant = std::to_string(variantSeed) + " (" + what + ")";
    WriteBytes(folder.Dir() + "/variant.txt", Bytes(variant.begin(), variant.end()));
    WriteBytes(base + kExtensions[kind], files[kind]);
    try {
      Exercise(OpenLayer(base + ".shp"));
      ++loaded;
    } catch (const LayerFileError& e) {
      ++failed;
      bool namesOne = e.File() == base + ".shp" || e.File() == base + ".shx" || e.File() == base + ".dbf";
      EXPECT_TRUE(namesOne) << variant << ": " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "variant " << variant << " failed uncleanly: " << e.what();
    }
    WriteBytes(base + kExtensions[kind], intact[kind]);
  }
  std::cout << failed << " variants refused, " << loaded << " loaded\n";
  EXPECT_GT(failed, 0);
  EXPECT_GT(loaded, 0);
}

// Variants that the run above once caught, each named after its fault: kept so that the check
// that stops them can never quietly go.
//   point_count_beyond_record: a record claims 2147483647 points in 400 bytes
//   id_lo_wider_than_record:   the dbf's ID_LO field is wider than its records
TEST(MapMutation, KeptVariantsFailCleanlyWithoutAWord) {
  struct Case {
    const char* folder;
    const char* faultyFile;
  } cases[] = {{"point_count_beyond_record", "stanoviste.shp"}, {"id_lo_wider_than_record", "stanoviste.dbf"}};
  for (const Case& c : cases) {
    std::string dir = std::string(KESTRIN_GIS_FIXTURES) + "/" + c.folder;
    testing::internal::CaptureStderr();
    try {
      OpenLayer(dir + "/stanoviste.shp");
      ADD_FAILURE() << c.folder << " loaded";
    } catch (const LayerFileError& e) {
      EXPECT_EQ(e.File(), dir + "/" + c.faultyFile) << e.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.folder;
  }
}
