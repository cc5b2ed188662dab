// Small helpers shared by the GPU tests: command constructors, the budget a
// render needs, and rendering into a vector.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "velmoor/gpu.h"

namespace velmoor::test {

inline constexpr uint32_t kSentinel = 0xDEADBEEFu;

inline VelmoorDrawCommand Rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  return {VELMOOR_DRAW_RECT, x, y, w, h, color, 0};
}
inline VelmoorDrawCommand Disc(int32_t x, int32_t y, int32_t diameter, uint32_t color) {
  return {VELMOOR_DRAW_DISC, x, y, diameter, 0, color, 0};
}
inline VelmoorDrawCommand Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, uint32_t color) {
  return {VELMOOR_DRAW_LINE, x1, y1, x2, y2, color, width};
}

// Bytes of GPU buffers a render needs: the commands, the surface and its readback copy.
inline uint64_t RenderNeed(uint64_t commandCount, uint64_t width, uint64_t height) { return commandCount * 28 + 8 * width * height; }

// Renders with exactly the budget the render needs; `pixels` is resized to the surface first.
inline uint32_t RenderOnGpu(const std::vector<VelmoorDrawCommand>& commands, uint32_t width, uint32_t height, uint32_t background,
                            std::vector<uint32_t>& pixels) {
  pixels.assign(static_cast<size_t>(width) * height, kSentinel);
  return VelmoorGpu_RenderCommands(commands.data(), static_cast<uint32_t>(commands.size()), width, height, background, pixels.data(),
                                   RenderNeed(commands.size(), width, height));
}

// Equal images, or the number of differing pixels and the first of them.
inline testing::AssertionResult SameImage(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, uint32_t width) {
  if (actual.size() != expected.size()) return testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size();
  size_t differing = 0;
  size_t first = 0;
  for (size_t i = actual.size(); i-- > 0;)
    if (actual[i] != expected[i]) {
      ++differing;
      first = i;
    }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " pixels differ, first at (" << first % width << ", " << first / width << "): 0x"
                                     << std::hex << actual[first] << " instead of 0x" << expected[first];
}

}  // namespace velmoor::test
