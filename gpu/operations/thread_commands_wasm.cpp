// The WebAssembly module runs on one thread, and its linker has no
// thread-local storage without the threads feature: the one array is a plain
// global here.
#include "gpu/operations/thread_commands.h"

namespace velmoor {
namespace {
std::vector<DrawCommand> threadCommands;
}  // namespace

std::vector<DrawCommand>& ThreadCommands() { return threadCommands; }

void ReleaseThreadCommands() noexcept { std::vector<DrawCommand>().swap(threadCommands); }

}  // namespace velmoor
