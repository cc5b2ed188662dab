// Keeps the software Vulkan driver mapped for the whole test process. The
// Vulkan loader unloads the driver when the last instance goes, and the
// driver's global caches, still allocated, then look leaked to the leak
// checker. Linked into the GPU tests that bring up a device; a missing
// driver leaves the handle null and changes nothing.
#include <dlfcn.h>

namespace {
[[maybe_unused]] void* const pinnedDriver = dlopen("libvulkan_lvp.so", RTLD_LAZY | RTLD_LOCAL);
}  // namespace
