// One render on Direct3D 12: the buffers and the recorded frame.
#include "gpu/context/compute_objects_d3d12.h"
#include "gpu/context/fence_wait_d3d12.h"
#include "gpu/context/render_device_d3d12.h"
#include "gpu/render/render_backend.h"

namespace velmoor {
namespace {

enum RootParameter : UINT { kCommandsView = 0, kPixelsView = 1, kFrameConstants = 2 };

}  // namespace

bool CreateCommandBuffer(RenderDevice& render, uint64_t bytes, void** mapping) {
  *mapping = nullptr;
  if (FAILED(CreateBuffer(render.device.Get(), D3D12_HEAP_TYPE_UPLOAD, bytes, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_GENERIC_READ,
                          render.commandBuffer)))
    return false;
  const D3D12_RANGE nothingRead = {0, 0};
  if (FAILED(render.commandBuffer->Map(0, &nothingRead, mapping)) || *mapping == nullptr) {
    *mapping = nullptr;
    render.commandBuffer.Reset();
    return false;
  }
  render.commandMapped = true;
  return true;
}

void ReleaseCommandBuffer(RenderDevice& render) noexcept {
  if (render.commandMapped && render.commandBuffer) render.commandBuffer->Unmap(0, nullptr);
  render.commandMapped = false;
  render.commandBuffer.Reset();
}

bool CreatePixelBuffers(RenderDevice& render, uint64_t bytes, void** readbackMapping) {
  *readbackMapping = nullptr;
  if (FAILED(CreateBuffer(render.device.Get(), D3D12_HEAP_TYPE_DEFAULT, bytes, D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS,
                          D3D12_RESOURCE_STATE_UNORDERED_ACCESS, render.pixelBuffer)) ||
      FAILED(CreateBuffer(render.device.Get(), D3D12_HEAP_TYPE_READBACK, bytes, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COPY_DEST,
                          render.readbackBuffer))) {
    ReleasePixelBuffers(render);
    return false;
  }
  const D3D12_RANGE wholeBuffer = {0, static_cast<SIZE_T>(bytes)};
  if (FAILED(render.readbackBuffer->Map(0, &wholeBuffer, readbackMapping)) || *readbackMapping == nullptr) {
    *readbackMapping = nullptr;
    ReleasePixelBuffers(render);
    return false;
  }
  render.readbackMapped = true;
  return true;
}

void ReleasePixelBuffers(RenderDevice& render) noexcept {
  if (render.readbackMapped && render.readbackBuffer) render.readbackBuffer->Unmap(0, nullptr);
  render.readbackMapped = false;
  render.pixelBuffer.Reset();
  render.readbackBuffer.Reset();
  render.pixelsInCopySource = false;
}

// Direct3D 12 devices are taken to end no loop early (the software device
// under Wine does end loops early, and there very large commands other than
// long lines stay cut short), and a root view reaches the whole pixel
// buffer: no bands. Every device takes 65,535 groups per dispatch dimension.
// No loop limit is known on Direct3D 12; every device there is given the
// work of one thread that a hardware device runs in milliseconds.
FrameLimits DeviceFrameLimits(const RenderDevice&) noexcept { return {kMaxGroupsPerDispatch, UINT64_MAX, {}, kHardwareWorkPerThread}; }

FrameOutcome RunSubmission(RenderDevice& render, const FramePlan& plan, uint32_t index) {
  const FrameSubmission& submission = plan.submissions[index];
  const bool last = index + 1 == plan.submissionCount;
  if (FAILED(render.allocator->Reset())) return FrameOutcome::kFailedBeforeSubmit;
  ID3D12GraphicsCommandList* list = render.commandList.Get();
  if (FAILED(list->Reset(render.allocator.Get(), render.clearPipeline.Get()))) return FrameOutcome::kFailedBeforeSubmit;

  ID3D12Resource* pixelBuffer = render.pixelBuffer.Get();
  if (index == 0 && render.pixelsInCopySource) {
    const D3D12_RESOURCE_BARRIER toShader =
        TransitionBarrier(pixelBuffer, D3D12_RESOURCE_STATE_COPY_SOURCE, D3D12_RESOURCE_STATE_UNORDERED_ACCESS);
    list->ResourceBarrier(1, &toShader);
  }
  list->SetComputeRootSignature(render.rootSignature.Get());
  list->SetComputeRootShaderResourceView(kCommandsView, render.commandBuffer->GetGPUVirtualAddress());
  // Root arguments stay bound across the change to the draw pipeline (both
  // share the root signature), so a pass binds only what differs.
  FramePassKind pipeline = FramePassKind::kClear;  // set by the reset
  for (const FramePass& pass : plan.PassesOf(submission)) {
    if (pass.kind == FramePassKind::kDraw && pipeline == FramePassKind::kClear) {
      // The draw pass sees the cleared surface.
      const D3D12_RESOURCE_BARRIER clearBeforeDraw = UavBarrier(pixelBuffer);
      list->ResourceBarrier(1, &clearBeforeDraw);
      list->SetPipelineState(render.drawPipeline.Get());
      pipeline = FramePassKind::kDraw;
    }
    if (pass.newBinding) {
      list->SetComputeRootUnorderedAccessView(kPixelsView, pixelBuffer->GetGPUVirtualAddress() + pass.viewFirstByte);
      list->SetComputeRoot32BitConstants(kFrameConstants, 4, &pass.constants, 0);
    }
    list->Dispatch(pass.groupCount, 1, 1);
  }

  if (last) {
    const D3D12_RESOURCE_BARRIER toCopy =
        TransitionBarrier(pixelBuffer, D3D12_RESOURCE_STATE_UNORDERED_ACCESS, D3D12_RESOURCE_STATE_COPY_SOURCE);
    list->ResourceBarrier(1, &toCopy);
    list->CopyResource(render.readbackBuffer.Get(), pixelBuffer);
  }
  if (FAILED(list->Close())) return FrameOutcome::kFailedBeforeSubmit;

  ID3D12CommandList* const lists[] = {list};
  render.queue->ExecuteCommandLists(1, lists);
  render.fenceValue += 1;
  render.unfinishedValue = render.fenceValue;
  render.unfinishedSignalled = false;
  if (FAILED(render.queue->Signal(render.fence.Get(), render.fenceValue))) return FrameOutcome::kFailedAfterSubmit;
  render.unfinishedSignalled = true;
  if (!AwaitFence(render.fence.Get(), render.fenceEvent, render.fenceValue)) return FrameOutcome::kFailedAfterSubmit;
  render.unfinishedValue = 0;
  render.pixelsInCopySource = last;
  return FrameOutcome::kDone;
}

}  // namespace velmoor
