// A small PNG writer for the example hosts: 8-bit RGB, zlib stream of
// stored (uncompressed) deflate blocks, which every PNG reader accepts. No
// image library is needed on any target; files are larger, nothing else differs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoor::examples {

// The PNG file of width x height pixels 0x00RRGGBB, row 0 first.
std::vector<uint8_t> EncodePng(const uint32_t* pixels, int32_t width, int32_t height);

// Writes EncodePng's bytes to `path`; false if the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);

}  // namespace velmoor::examples
