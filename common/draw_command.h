// The Draw command record shared by the CPU, GDI and GPU renderers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velmoor/types.h"

namespace velmoor {

using DrawCommand = VelmoorDrawCommand;

enum DrawKind : int32_t {
  kDrawRect = VELMOOR_DRAW_RECT,
  kDrawDisc = VELMOOR_DRAW_DISC,
  kDrawLine = VELMOOR_DRAW_LINE,
};

// The GPU shader reads this record as a 28-byte structured-buffer element,
// so the layout is part of the interface.
static_assert(sizeof(DrawCommand) == 28);
static_assert(offsetof(DrawCommand, kind) == 0);
static_assert(offsetof(DrawCommand, x1) == 4);
static_assert(offsetof(DrawCommand, y1) == 8);
static_assert(offsetof(DrawCommand, x2) == 12);
static_assert(offsetof(DrawCommand, y2) == 16);
static_assert(offsetof(DrawCommand, color) == 20);
static_assert(offsetof(DrawCommand, width) == 24);

inline constexpr uint32_t kMaxCommandCount = 1'000'000;

}  // namespace velmoor
