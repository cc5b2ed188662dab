#include "gpu/render/withheld_commands.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "gpu/render/command_shader.h"
#include "gpu/render/cpu_command_draw.h"
#include "gpu/render/shader_loop_passes.h"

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

// The loop-limit rule, leaving out of its sums the commands withheld alone,
// which it adds to what it returns.
uint64_t WithheldWithTheLoopLimit(const DrawCommand* group, uint32_t size, const WithholdRule& rule) {
  const LoopLimit& limit = rule.limit;
  // Counts over the limit are withheld whatever they are: capping them keeps the sums small.
  const uint64_t over = limit.passes + 1;
  uint64_t passes[kDrawGroupSize];
  uint64_t total = 0;
  uint64_t alone = 0;
  for (uint32_t j = 0; j < size; ++j) {
    const bool withheld = WithheldAlone(group[j], rule);
    alone |= uint64_t{withheld} << j;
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

uint64_t WithheldInWorkgroup(const DrawCommand* group, uint32_t size, const WithholdRule& rule) {
  if (rule.limit.passes != 0) return WithheldWithTheLoopLimit(group, size, rule);
  uint64_t alone = 0;
  for (uint32_t j = 0; j < size; ++j) alone |= uint64_t{WithheldAlone(group[j], rule)} << j;
  return alone;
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
  if (withheld.Listed()) {
    for (const uint32_t i : withheld.indices) DrawCommandOnCpu(commands[i], surface, rule.width, rule.height);
    return;
  }
  ForEachWithheld(commands, count, rule, [&](uint32_t i) { DrawCommandOnCpu(commands[i], surface, rule.width, rule.height); });
}

}  // namespace velmoor
