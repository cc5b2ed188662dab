/* The frame every consumer host draws and checks: a rectangle, a disc of odd
 * diameter and an axis-parallel line, apart from each other, so the CPU and
 * the GPU renderer draw exactly the same pixels. Needs no C library. */
#ifndef VELMOOR_CONSUMER_FRAME_H
#define VELMOOR_CONSUMER_FRAME_H

#include <velmoor/types.h>

enum { kFrameWidth = 64, kFrameHeight = 48, kFrameCommandCount = 3 };
static const uint32_t kFrameBackground = 0x00102030u;
static const VelmoorDrawCommand kFrameCommands[kFrameCommandCount] = {
    {VELMOOR_DRAW_RECT, 4, 4, 20, 12, 0x00FF8000u, 0},
    {VELMOOR_DRAW_DISC, 30, 4, 15, 0, 0x0000C0FFu, 0},
    {VELMOOR_DRAW_LINE, 4, 40, 60, 40, 0x00FFFFFFu, 3},
};

/* 1 when pixels show the frame: each shape's colour inside it, the
 * background in the corners. */
static inline int FrameLooksRight(const uint32_t* pixels) {
  static const struct {
    int x, y;
    uint32_t color;
  } probes[] = {
      {0, 0, 0x00102030u}, {63, 47, 0x00102030u}, {10, 10, 0x00FF8000u}, {37, 11, 0x0000C0FFu}, {32, 40, 0x00FFFFFFu},
  };
  unsigned i;
  for (i = 0; i < sizeof probes / sizeof probes[0]; ++i) {
    if (pixels[probes[i].y * kFrameWidth + probes[i].x] != probes[i].color) return 0;
  }
  return 1;
}

/* 1 when both frames hold the same pixels. */
static inline int SameFrame(const uint32_t* a, const uint32_t* b) {
  int i;
  for (i = 0; i < kFrameWidth * kFrameHeight; ++i) {
    if (a[i] != b[i]) return 0;
  }
  return 1;
}

#endif
