// Placeholder until the render pass of this backend lands.
#include "gpu/render/render_backend.h"

namespace velmoor {

bool CreateCommandBuffer(RenderDevice&, uint64_t, void** mapping) { *mapping = nullptr; return false; }
void ReleaseCommandBuffer(RenderDevice&) noexcept {}
bool CreatePixelBuffers(RenderDevice&, uint64_t, void** mapping) { *mapping = nullptr; return false; }
void ReleasePixelBuffers(RenderDevice&) noexcept {}
FrameOutcome RunFrame(RenderDevice&, const FrameParams&, uint64_t&) { return FrameOutcome::kFailedBeforeSubmit; }

}  // namespace velmoor
