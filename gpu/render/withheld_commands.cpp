#include "gpu/render/withheld_commands.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <new>
#include <numeric>

#include "gpu/render/command_shader.h"
#include "gpu/render/cpu_command_draw.h"
#include "gpu/render/cpu_rule_draw.h"
#include "gpu/render/shader_loop_passes.h"
#include "gpu/tags/run_on_threads.h"

namespace velmoor {
namespace {

static_assert(kDrawGroupSize <= 64, "one bit per command of a workgroup");

// Calls visit(i) for every withheld command, in order.
template <typename Visit>
void ForEachWithheld(const DrawCommand* commands, uint32_t count, const WithholdRule& rule, Visit&& visit) {
  for (uint32_t first = 0; first < count; first += kDrawGroupSize) {
    const uint32_t size = std::min<uint32_t>(kDrawGroupSize, count - first);
    for (uint64_t mask = WithheldInWorkgroup(commands + first, size, rule); mask != 0; mask &= mask - 1)
      visit(first + static_cast<uint32_t>(std::countr_zero(mask)));
  }
}

// Calls visit(i) for every withheld command, in order, from the list where it holds them all.
template <typename Visit>
void ForEachWithheldOf(const WithheldCommands& withheld, const DrawCommand* commands, uint32_t count, const WithholdRule& rule,
                       Visit&& visit) {
  if (withheld.Listed()) {
    for (const uint32_t i : withheld.indices) visit(i);
  } else {
    ForEachWithheld(commands, count, rule, visit);
  }
}

// From about this many pixels (a millisecond or so of fills on one thread)
// the withheld commands are drawn on several threads; a band of rows is at
// least kRowsPerBand rows, so each band's share of a command is worth its
// setting up.
constexpr uint64_t kPixelsForThreads = uint64_t{1} << 21;
constexpr uint32_t kRowsPerBand = 16;

// Roughly the pixels the CPU writes for `c`: the rows it reaches times the
// run of each (for a line, its stamp's side and the distance it moves along
// x per row).
uint64_t DrawingWork(const DrawCommand& c, uint32_t w, uint32_t h) {
  const auto clipped = [](int64_t from, int64_t to, uint32_t limit) -> uint64_t {
    return static_cast<uint64_t>(std::max<int64_t>(std::min<int64_t>(to, limit) - std::max<int64_t>(from, 0), 0));
  };
  switch (c.kind) {
    case kDrawRect:
      return clipped(c.x1, int64_t{c.x1} + c.x2, w) * clipped(c.y1, int64_t{c.y1} + c.y2, h);
    case kDrawDisc:
      return clipped(c.x1, int64_t{c.x1} + c.x2, w) * clipped(c.y1, int64_t{c.y1} + c.x2, h);
    case kDrawLine: {
      const int64_t r = std::max(0, c.width / 2);
      const int64_t ax = std::abs(int64_t{c.x2} - c.x1), ay = std::abs(int64_t{c.y2} - c.y1);
      const uint64_t rows = clipped(std::min(c.y1, c.y2) - r, std::max(c.y1, c.y2) + r + 1, h);
      return rows * std::min<uint64_t>(w, static_cast<uint64_t>(2 * r + 2 + ax / std::max<int64_t>(ay, 1)));
    }
    default:
      return 0;
  }
}

// By the CPU renderer's rule where the shader's arithmetic would wrap away
// from it, by the shader's rules everywhere else.
void DrawWithheld(const DrawCommand& c, const WithholdRule& rule, uint32_t* surface, const RowWindow& rows) {
  if (WrapsAwayFromCpuPixels(c, rule.width, rule.height)) {
    DrawCommandByCpuRule(c, surface, rule.width, rows);
  } else {
    DrawCommandOnCpu(c, surface, rule.width, rule.height, rows);
  }
}

// The loop-limit rule, leaving out of its sums the commands withheld alone,
// which it adds to what it returns.
uint64_t WithheldWithTheLoopLimit(const DrawCommand* group, uint32_t size, const WithholdRule& rule) {
  const LoopLimit& limit = rule.limit;
  // Counts over the limit are withheld whatever they are: capping them keeps the sums small.
  const uint64_t over = limit.passes + 1;
  uint64_t passes[kDrawGroupSize];
  uint64_t total = 0;
  const uint64_t alone = WithheldAloneInWorkgroup(group, size, rule);
  for (uint32_t j = 0; j < size; ++j) {
    const bool withheld = (alone >> j & 1) != 0;
    passes[j] = std::min(ShaderLoopPasses(group[j], rule.width, rule.height), over) & (uint64_t{withheld} - 1);
    total += passes[j];
  }
  if (total <= limit.passes) return alone;  // the common case: no group can reach the limit

  uint8_t order[kDrawGroupSize];
  std::iota(order, order + size, uint8_t{0});
  // Largest first, the earlier of equals first; sorted in place (a stable sort may allocate).
  std::sort(order, order + size, [&](uint8_t a, uint8_t b) { return passes[a] != passes[b] ? passes[a] > passes[b] : a < b; });
  const uint32_t lanes = std::min(std::max<uint32_t>(limit.lanes, 1), size);
  uint64_t largest = 0;  // the `lanes` largest counts still kept
  for (uint32_t k = 0; k < lanes; ++k) largest += passes[order[k]];
  uint64_t withheld = alone;
  for (uint32_t k = 0; largest > limit.passes; ++k) {
    withheld |= uint64_t{1} << order[k];
    largest -= passes[order[k]];
    if (k + lanes < size) largest += passes[order[k + lanes]];
  }
  return withheld;
}

}  // namespace

uint64_t WithheldAloneInWorkgroup(const DrawCommand* group, uint32_t size, const WithholdRule& rule) {
  uint64_t alone = 0;
  uint64_t closer = 0;
  for (uint32_t j = 0; j < size; ++j) {
    alone |= uint64_t{LineWithheldAlone(group[j], rule)} << j;
    closer |= uint64_t{NeedsCloserLook(group[j], rule)} << j;
  }
  for (closer &= ~alone; closer != 0; closer &= closer - 1) {
    const auto j = static_cast<uint32_t>(std::countr_zero(closer));
    if (WithheldOnACloserLook(group[j], rule)) alone |= uint64_t{1} << j;
  }
  return alone;
}

uint64_t WithheldInWorkgroup(const DrawCommand* group, uint32_t size, const WithholdRule& rule) {
  if (rule.limit.passes != 0) return WithheldWithTheLoopLimit(group, size, rule);
  return WithheldAloneInWorkgroup(group, size, rule);
}

WithheldCommands WithholdCommands(const DrawCommand* commands, DrawCommand* uploaded, uint32_t count, const WithholdRule& rule,
                                  std::span<uint32_t> indexStorage) {
  WithheldCommands withheld;
  ForEachWithheld(commands, count, rule, [&](uint32_t i) {
    uploaded[i].kind = 0;
    if (withheld.count < indexStorage.size()) indexStorage[withheld.count] = i;
    ++withheld.count;
  });
  withheld.indices = indexStorage.first(std::min<size_t>(withheld.count, indexStorage.size()));
  return withheld;
}

void WithholdAgain(const WithheldCommands& withheld, const DrawCommand* commands, DrawCommand* uploaded, uint32_t count,
                   const WithholdRule& rule) {
  if (withheld.count == 0) return;
  if (withheld.Listed()) {
    for (const uint32_t i : withheld.indices) uploaded[i].kind = 0;
    return;
  }
  ForEachWithheld(commands, count, rule, [&](uint32_t i) { uploaded[i].kind = 0; });
}

void DrawWithheldCommands(const WithheldCommands& withheld, const DrawCommand* commands, uint32_t count, const WithholdRule& rule,
                          uint32_t* surface) {
  if (withheld.count == 0) return;
  const auto drawRows = [&](const RowWindow& rows) {
    ForEachWithheldOf(withheld, commands, count, rule, [&](uint32_t i) { DrawWithheld(commands[i], rule, surface, rows); });
  };
  // Capped where no more threads could follow from it; each command adds at most w x h.
  uint64_t pixels = 0;
  ForEachWithheldOf(withheld, commands, count, rule, [&](uint32_t i) {
    pixels = std::min(pixels + DrawingWork(commands[i], rule.width, rule.height), kPixelsForThreads << 8);
  });
  const uint64_t threads = pixels < 2 * kPixelsForThreads
                               ? 1
                               : std::min<uint64_t>({MemoryBoundThreads(), pixels / kPixelsForThreads, rule.height / kRowsPerBand});
  if (threads <= 1) {
    drawRows(AllRows(rule.height));
    return;
  }
  // A few bands a thread, taken as the threads come free, so that rows dense
  // with commands do not hold one thread back; one a thread where each band
  // applies the rule to every command again.
  const auto bands = static_cast<uint32_t>(withheld.Listed() ? std::min<uint64_t>(4 * threads, rule.height / kRowsPerBand) : threads);
  std::atomic<uint32_t> next{0};
  const auto drawBands = [&] {
    for (uint32_t band; (band = next.fetch_add(1)) < bands;)
      drawRows({int64_t{rule.height} * band / bands, int64_t{rule.height} * (band + 1) / bands});
  };
  try {
    RunOnThreads(static_cast<unsigned>(threads), drawBands);
  } catch (const std::bad_alloc&) {
    drawBands();  // no room even to start threads (nothing is drawn yet): all bands on this one
  }
}

}  // namespace velmoor
