#include "gpu/context/process_forks.h"

namespace velmoor {

// A page makes no process from a copy of another: there are no hooks to
// install, and the generation never changes.
uint64_t ForkGeneration() noexcept { return 0; }

}  // namespace velmoor
