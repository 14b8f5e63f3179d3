#pragma once

// The window's pictures: agent icons, the large agent pictures, the three bottom-panel pictures
// and the button glyphs, drawn for this program as SVG and rasterised to PNG when the program is
// built, so the running program needs no SVG renderer.

#include <span>
#include <string_view>

namespace pictures {

// The PNG bytes of the named picture ("agent01" .. "agent11" at 50x50, "agent01_large" ..
// "agent11_large" at 150x150, "what", "when", "howmuch" at 40x40, "full_extent", "zoom",
// "drag", "select", "confirm", "close" at 16x16); an empty view for a name that is not one.
std::string_view Png(std::string_view name);

// Every picture's name, in the order above.
std::span<const std::string_view> Names();

}  // namespace pictures
