/*
 * Checks the built-in pictures against a table of expected names and pixel sizes. pictures::Names
 * must list exactly the table's names, in its order. For each name, pictures::Png must return
 * bytes that start with the PNG signature, carry an IHDR of that square size with an alpha colour
 * type, and end with the IEND chunk. Agent pictures must differ byte for byte, and any name
 * outside the table must give an empty view.
 */
#include "ui/pictures/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Expected {
  std::string name;
  std::uint32_t size;  // width and height in pixels
};

std::vector<Expected> ExpectedPictures() {
  std::vector<Expected> all;
  // k below 10 gets a zero pad, so the names run agent01 .. agent09, agent10, agent11; the table
  // holds 31 entries in all.
  for (int k = 1; k <= 11; ++k) all.push_back({(k < 10 ? "agent0" : "agent") + std::to_string(k), 50});
  for (int k = 1; k <= 11; ++k)
    all.push_back({(k < 10 ? "agent0" : "agent") + std::to_string(k) + "_large", 150});
  for (const char* n : {"what", "when", "howmuch"}) all.push_back({n, 40});
  for (const char* n : {"full_extent", "zoom", "drag", "select", "confirm", "close"})
    all.push_back({n, 16});
  return all;
}

// Reads four bytes starting at at, most significant first; each byte goes through uint8_t first so
// a char with its top bit set cannot sign-extend into the upper bits.
std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

const std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// An IEND chunk has no data, so its length, type and CRC are always these twelve bytes.
const std::string_view kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);

}  // namespace

TEST(Pictures, NamesAreExactlyTheWindowsPicturesInOrder) {
  std::vector<std::string> names;
  for (std::string_view n : pictures::Names()) names.emplace_back(n);
  std::vector<std::string> expected;
  for (const Expected& e : ExpectedPictures()) expected.push_back(e.name);
  EXPECT_EQ(names, expected);
}

TEST(Pictures, EveryPictureIsAWholePngOfItsSizeWithAnAlphaChannel) {
  for (const Expected& e : ExpectedPictures()) {
    SCOPED_TRACE(e.name);
    std::string_view png = pictures::Png(e.name);
    // 25 is the whole IHDR chunk (4 length, 4 type, 13 data and 4 CRC bytes), so a picture must be
    // longer than 8 + 25 + 12 = 45 bytes to hold a signature, a header and an end.
    ASSERT_GT(png.size(), kSignature.size() + 25 + kEnd.size());
    EXPECT_EQ(png.substr(0, 8), kSignature);
    // The first chunk is IHDR: 13 data bytes, width and height big-endian, then depth and colour type.
    EXPECT_EQ(BigEndian32(png, 8), 13u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), e.size);
    EXPECT_EQ(BigEndian32(png, 20), e.size);
    // Offset 25 is 16 + 4 width + 4 height + 1 bit depth; in PNG, colour types 4 and 6 are the two
    // that carry an alpha channel.
    const int colour_type = std::uint8_t(png[25]);
    EXPECT_TRUE(colour_type == 4 || colour_type == 6) << "colour type " << colour_type;
    // A picture cut short on its way into the program loses its end chunk.
    EXPECT_EQ(png.substr(png.size() - kEnd.size()), kEnd);
  }
}

TEST(Pictures, EachAgentHasAPictureOfItsOwn) {
  for (const char* suffix : {"", "_large"}) {
    for (int a = 1; a <= 11; ++a) {
      for (int b = a + 1; b <= 11; ++b) {
        auto name = [&](int k) {
          return (k < 10 ? "agent0" : "agent") + std::to_string(k) + suffix;
        };
        EXPECT_NE(pictures::Png(name(a)), pictures::Png(name(b))) << name(a) << " " << name(b);
      }
    }
  }
}

TEST(Pictures, AnUnknownNameGivesNothing) {
  for (const char* name : {"", "agent00", "agent12", "agent1", "AGENT01", "agent01.png",
                           "agent01_LARGE", "what ", "large"}) {
    EXPECT_TRUE(pictures::Png(name).empty()) << '"' << name << '"';
  }
}
