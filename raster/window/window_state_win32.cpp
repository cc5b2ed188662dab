/*
 * Gives g_windowState its storage, zeroed without any constructor at run time.
 */
#include "raster/window/window_state_win32.h"

namespace velmoor {

constinit WindowState g_windowState{};

}  // namespace velmoor
