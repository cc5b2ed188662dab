#include "raster/scenes/raster_thread_context.h"

namespace velmoor {

RasterThreadContext& ThisThreadRasterContext() noexcept {
  // An empty context allocates nothing, so creating it cannot fail.
  thread_local RasterThreadContext context;
  return context;
}

}  // namespace velmoor
