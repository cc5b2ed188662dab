// pixman: clears and rectangles with pixman_fill, one call per rectangle;
// discs as one pixman_fill box per row of our rows (pixman draws no discs).
#include <pixman.h>

#include <algorithm>

#include "bench/peers/peer.h"

namespace velmoor::bench {

namespace {

struct Box {
  int x, y, w, h;
};

std::function<void()> Fill(const Workload& w, std::vector<Box> boxes) {
  uint32_t* const pixels = w.pixels;
  const int stride = w.width;  // in 32-bit words
  const uint32_t color = w.kind == WorkloadKind::kClear ? w.color : (*w.cmds)[0].color & 0xFFFFFF;
  return [pixels, stride, color, boxes = std::move(boxes)] {
    for (const Box& b : boxes) pixman_fill(pixels, stride, 32, b.x, b.y, b.w, b.h, color);
  };
}

std::function<void()> Prepare(const Workload& w) {
  std::vector<Box> boxes;
  switch (w.kind) {
    case WorkloadKind::kClear:
      boxes.push_back({0, 0, w.width, w.height});
      break;
    case WorkloadKind::kRects:
      // pixman_fill does not clip: the benchmark's rectangles lie inside.
      for (const VelmoorDrawCommand& c : *w.cmds) boxes.push_back({c.x1, c.y1, c.x2, c.y2});
      break;
    case WorkloadKind::kDiscs:
      for (const Run& r : *w.runs) {
        const auto row = static_cast<int>(r.first / static_cast<size_t>(w.width));
        const auto column = static_cast<int>(r.first % static_cast<size_t>(w.width));
        boxes.push_back({column, row, static_cast<int>(r.length), 1});
      }
      break;
    default:
      return {};
  }
  return Fill(w, std::move(boxes));
}

const PeerRegistration registration({"pixman", Prepare});

}  // namespace

}  // namespace velmoor::bench
