/*
 * Defines g_windowState, constant-initialized, so it is zero before any dynamic initializer runs.
 */
#include "raster/window/window_state.h"

namespace velmoor {

constinit WindowState g_windowState{};

}  // namespace velmoor
