// The calling thread's array in which VelmoorGpu_RenderOperations assembles
// the commands it renders. Emptied per call with its storage kept; released
// at thread end or by a trim on that thread.
#pragma once

#include <vector>

#include "common/draw_command.h"

namespace velmoor {

std::vector<DrawCommand>& ThreadCommands();

// Empties the calling thread's array and frees its storage.
void ReleaseThreadCommands() noexcept;

}  // namespace velmoor
