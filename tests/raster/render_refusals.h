// The arguments both command renderers refuse with VELMOOR_INVALID_ARGUMENT
// before they touch the buffer: one table, so the single-threaded and the
// threaded export are held to the same checks.
#pragma once

#include <climits>
#include <cstdint>

namespace velmoor::test {

struct RenderRefusal {
  const char* what;
  bool nullPixels;
  int32_t width, height;
  bool nullCmds;
  int32_t count;
};

// Each case draws into a 4 x 4 buffer unless its sizes say otherwise.
inline constexpr RenderRefusal kRenderRefusals[] = {
    {"null pixels", true, 4, 4, false, 1},
    {"width 0", false, 0, 4, false, 1},
    {"height 0", false, 4, 0, false, 1},
    {"negative width", false, -4, 4, false, 1},
    {"negative height", false, 4, INT32_MIN, false, 1},
    {"width 16385", false, 16385, 1, false, 1},
    {"height 16385", false, 1, 16385, false, 1},
    {"null cmds, count 0", false, 4, 4, true, 0},
    {"count -1", false, 4, 4, false, -1},
    {"count INT32_MIN", false, 4, 4, false, INT32_MIN},
    {"count 1,000,001", false, 4, 4, false, 1000001},
};

}  // namespace velmoor::test
