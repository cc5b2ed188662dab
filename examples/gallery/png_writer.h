// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG (stored, uncompressed), so
// the gallery needs no image library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gallery {

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height);

}  // namespace gallery
