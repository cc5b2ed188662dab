// Helper threads in WebAssembly: the module is built without threads, so
// there are none to have. Every call draws on the calling thread, as the
// single-threaded renderer does, and nothing is kept between calls.
#include "raster/cpu/helper_threads.h"

namespace velmoor::raster {

uint32_t UsableProcessorCount() noexcept { return 1; }

void RunWithHelpers(HelperWork work, void* context, uint32_t) noexcept { work(context); }

}  // namespace velmoor::raster
