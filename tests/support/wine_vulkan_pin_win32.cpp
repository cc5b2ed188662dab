// Under Wine 8, the last Direct3D 12 device to go unloads Wine's Vulkan
// bridge (winevulkan.dll) while DXGI's renderer keeps calling into it, so
// the next adapter enumeration in the process crashes. Keeping the module
// loaded for the life of every test and timing process lets them give the
// GPU context back and bring it up again, as hosts do. Nothing happens on
// Windows, which has no such module.
#include <windows.h>

namespace {

const HMODULE pinnedVulkanBridge = LoadLibraryW(L"winevulkan.dll");

}  // namespace
