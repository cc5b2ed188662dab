// Placeholder until the device bring-up of this backend lands: no adapter.
#include "gpu/context/device_backend.h"

namespace velmoor {

uint32_t DescribeSelectedAdapter(AdapterDescription&) { return 2; }
RenderDevice* CreateRenderDevice() { return nullptr; }
void DestroyRenderDevice(RenderDevice*) noexcept {}

}  // namespace velmoor
