// On a device that ends each lane group's loops after a fixed number of
// passes, the commands that could be cut short are kept off the GPU (their
// uploaded copy gets kind 0, which the shader skips) and drawn on the CPU
// into the read-back surface once the GPU is done. The GPU sets no order
// between commands, so drawing them last is one of its own results.
//
// Which ones: a lane group runs commands of one workgroup of the draw pass
// and makes at most the sum of its commands' loop passes (shader_loop_passes.h),
// so a workgroup is safe once the `lanes` largest counts it keeps add up to at
// most the limit, however its invocations are grouped. In each workgroup the
// largest commands are withheld until that holds: as few as can be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/draw_command.h"

namespace velmoor {

// How many withheld indices a frame remembers; beyond them the rule is applied again.
inline constexpr size_t kListedWithheldCommands = 4096;

struct LoopLimit {
  uint64_t passes = 0;  // per lane group, at most 2^32; 0 for a device without a limit
  uint32_t lanes = 1;   // invocations in a lane group
};

// Bit j set: group[j] of a workgroup of `size` (at most 64) commands is withheld.
uint64_t WithheldInWorkgroup(const DrawCommand* group, uint32_t size, uint32_t w, uint32_t h, const LoopLimit& limit);

// The withheld commands of one frame: how many, and their indices as far as
// the storage given holds them, so that later steps need not count every
// command's passes again.
struct WithheldCommands {
  uint32_t count = 0;
  std::span<const uint32_t> indices;  // every one of them when Listed()
  bool Listed() const { return count <= indices.size(); }
};

// Sets the kind of uploaded[i] to 0 for every withheld commands[i],
// remembering the first of them in `indexStorage`. `commands` is only read.
WithheldCommands WithholdCommands(const DrawCommand* commands, DrawCommand* uploaded, uint32_t count, uint32_t w, uint32_t h,
                                  const LoopLimit& limit, std::span<uint32_t> indexStorage);

// The same again after `uploaded` was rewritten from `commands` (a band's moved copy).
void WithholdAgain(const WithheldCommands& withheld, const DrawCommand* commands, DrawCommand* uploaded, uint32_t count, uint32_t w,
                   uint32_t h, const LoopLimit& limit);

// Draws the withheld commands, in order, onto the w x h surface.
void DrawWithheldCommands(const WithheldCommands& withheld, const DrawCommand* commands, uint32_t count, uint32_t w, uint32_t h,
                          const LoopLimit& limit, uint32_t* surface);

}  // namespace velmoor
