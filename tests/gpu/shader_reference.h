// Whole reference images from the shader's rules (gpu/render/shader_rules.h):
// what a render of a command list must produce.
#pragma once

#include <cstdint>
#include <vector>

#include "gpu/render/shader_rules.h"
#include "velmoor/types.h"

namespace velmoor::test {

// The whole surface a render of `commands` must produce, for command lists
// whose covered pixels do not overlap (the GPU sets no order between commands).
inline std::vector<uint32_t> ShaderReferenceImage(const std::vector<VelmoorDrawCommand>& commands, uint32_t w, uint32_t h,
                                                  uint32_t background) {
  std::vector<uint32_t> image(static_cast<size_t>(w) * h, background & 0xFFFFFFu);
  for (const VelmoorDrawCommand& c : commands)
    ForEachShaderPixel(c, w, h, [&](int32_t x, int32_t y) { image[static_cast<size_t>(y) * w + x] = c.color; });
  return image;
}

}  // namespace velmoor::test
