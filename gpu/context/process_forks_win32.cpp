#include "gpu/context/process_forks.h"

namespace velmoor {

// Windows makes no process from a copy of another: there are no hooks to
// install, and the generation never changes.
uint64_t ForkGeneration() noexcept { return 0; }

}  // namespace velmoor
