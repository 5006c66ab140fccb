// SPDX-License-Identifier: MIT
// The game's icon, for the menu (packaging/icon.cpp writes it as PNG files)
// and for the window: the blue board with a 5x5 grid of cards, and the card
// to place, the ace of hearts, lying over its lower right corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The icon at size x size pixels, 8-bit RGBA rows from the top, alpha not
// premultiplied. The shapes stand on a 16x16 raster, so at 16 and 32 pixels
// (and every multiple of 16) each edge falls on a pixel edge and stays sharp;
// 22 and 24 pixels have rasters of their own, one unit a pixel.
std::vector<std::uint8_t> DrawAppIcon(int size);
// The scalable icon: the 16x16 scene as an SVG document.
std::string AppIconSvg();

}  // namespace platform
