/*
 * Gives each thread its own command array, so assembling needs no lock.
 */
#include "gpu/operations/thread_commands.h"

namespace velmoor {
namespace {
thread_local std::vector<DrawCommand> threadCommands;
}  // namespace

std::vector<DrawCommand>& ThreadCommands() { return threadCommands; }

// Swaps with an empty temporary because clear() would keep the storage.
void ReleaseThreadCommands() noexcept { std::vector<DrawCommand>().swap(threadCommands); }

}  // namespace velmoor
