// A small PNG writer for screenshots: 8-bit RGB, zlib stream of stored
// (uncompressed) deflate blocks. No image library is needed on any target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoor::demo {

// The PNG file of width x height pixels 0x00RRGGBB, row 0 first.
std::vector<uint8_t> EncodePng(const uint32_t* pixels, int32_t width, int32_t height);

// Writes EncodePng's bytes to `path`; false if the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);

}  // namespace velmoor::demo
