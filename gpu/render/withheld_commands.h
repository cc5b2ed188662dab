// Commands that a device with a loop limit might draw only in part are kept
// off the GPU (their uploaded copy gets kind 0, which the shader skips) and
// drawn on the CPU into the read-back surface once the GPU is done. The
// GPU sets no order between commands, so drawing them last is one of the
// results the GPU itself could give.
#pragma once

#include <cstdint>
#include <limits>

#include "common/draw_command.h"

namespace velmoor {

// The budget of a device without a loop limit: nothing is withheld.
inline constexpr uint64_t kNoPassBudget = std::numeric_limits<uint64_t>::max();

// True when `c` on a w x h surface counts more loop passes than `budget`.
bool OverPassBudget(const DrawCommand& c, uint32_t w, uint32_t h, uint64_t budget);

// Sets the kind of uploaded[i] to 0 for every commands[i] over the budget;
// returns how many. `commands` is only read.
uint32_t WithholdOverBudget(const DrawCommand* commands, DrawCommand* uploaded, uint32_t count, uint32_t w, uint32_t h, uint64_t budget);

// Draws every command over the budget, in order, onto the w x h surface.
void DrawWithheldCommands(const DrawCommand* commands, uint32_t count, uint32_t w, uint32_t h, uint64_t budget, uint32_t* surface);

}  // namespace velmoor
