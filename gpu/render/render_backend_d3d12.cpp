// One render on Direct3D 12: the buffers and the recorded frame.
#include "gpu/render/render_backend.h"

#include "gpu/context/compute_objects_d3d12.h"
#include "gpu/context/fence_wait_d3d12.h"
#include "gpu/context/render_device_d3d12.h"
#include "gpu/render/clear_plan.h"
#include "gpu/render/command_shader.h"

namespace velmoor {
namespace {

enum RootParameter : UINT { kCommandsView = 0, kPixelsView = 1, kFrameConstants = 2 };

// The clear pass: one dispatch when the surface fits the group limit, else one
// per slice with the pixel view moved to the slice's first pixel and the slice
// described to the shader as a surface of `count` x 1, then the full view and
// constants bound again for the draw pass.
void RecordClear(ID3D12GraphicsCommandList* list, D3D12_GPU_VIRTUAL_ADDRESS pixels, const FrameParams& frame) {
  const uint32_t constants[4] = {frame.width, frame.height, frame.commandCount, frame.background};
  const uint64_t pixelCount = uint64_t{frame.width} * frame.height;
  const uint32_t slices = DispatchSliceCount(pixelCount, kClearGroupSize);
  if (slices == 1) {
    list->SetComputeRootUnorderedAccessView(kPixelsView, pixels);
    list->SetComputeRoot32BitConstants(kFrameConstants, 4, constants, 0);
    list->Dispatch(static_cast<UINT>((pixelCount + kClearGroupSize - 1) / kClearGroupSize), 1, 1);
    return;
  }
  for (uint32_t index = 0; index < slices; ++index) {
    const DispatchSlice slice = DispatchSliceAt(pixelCount, kClearGroupSize, index);
    const uint32_t sliceConstants[4] = {slice.count, 1, frame.commandCount, frame.background};
    list->SetComputeRootUnorderedAccessView(kPixelsView, pixels + slice.first * sizeof(uint32_t));
    list->SetComputeRoot32BitConstants(kFrameConstants, 4, sliceConstants, 0);
    list->Dispatch(slice.groups, 1, 1);
  }
  list->SetComputeRootUnorderedAccessView(kPixelsView, pixels);
  list->SetComputeRoot32BitConstants(kFrameConstants, 4, constants, 0);
}

}  // namespace

bool CreateCommandBuffer(RenderDevice& render, uint64_t bytes, void** mapping) {
  *mapping = nullptr;
  if (FAILED(CreateBuffer(render.device.Get(), D3D12_HEAP_TYPE_UPLOAD, bytes, D3D12_RESOURCE_FLAG_NONE,
                          D3D12_RESOURCE_STATE_GENERIC_READ, render.commandBuffer)))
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
      FAILED(CreateBuffer(render.device.Get(), D3D12_HEAP_TYPE_READBACK, bytes, D3D12_RESOURCE_FLAG_NONE,
                          D3D12_RESOURCE_STATE_COPY_DEST, render.readbackBuffer))) {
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
}

// Direct3D 12 devices are taken to end no loop early. (The software device
// under Wine does end loops early, and there very large commands other than
// long lines stay cut short.)
LoopLimit DeviceLoopLimit(const RenderDevice&) noexcept { return {}; }

// A root view reaches the whole pixel buffer: no bands.
uint64_t DeviceViewBytes(const RenderDevice&) noexcept { return UINT64_MAX; }

FrameOutcome RunFrame(RenderDevice& render, const FrameParams& frame, uint64_t& fenceValue) {
  if (FAILED(render.allocator->Reset())) return FrameOutcome::kFailedBeforeSubmit;
  ID3D12GraphicsCommandList* list = render.commandList.Get();
  if (FAILED(list->Reset(render.allocator.Get(), render.clearPipeline.Get()))) return FrameOutcome::kFailedBeforeSubmit;

  ID3D12Resource* pixelBuffer = render.pixelBuffer.Get();
  if (frame.pixelsInCopySource) {
    const D3D12_RESOURCE_BARRIER toShader =
        TransitionBarrier(pixelBuffer, D3D12_RESOURCE_STATE_COPY_SOURCE, D3D12_RESOURCE_STATE_UNORDERED_ACCESS);
    list->ResourceBarrier(1, &toShader);
  }
  list->SetComputeRootSignature(render.rootSignature.Get());
  list->SetComputeRootShaderResourceView(kCommandsView, render.commandBuffer->GetGPUVirtualAddress());
  RecordClear(list, pixelBuffer->GetGPUVirtualAddress(), frame);

  const D3D12_RESOURCE_BARRIER clearBeforeDraw = UavBarrier(pixelBuffer);
  list->ResourceBarrier(1, &clearBeforeDraw);
  list->SetPipelineState(render.drawPipeline.Get());
  list->Dispatch((frame.commandCount + kDrawGroupSize - 1) / kDrawGroupSize, 1, 1);

  const D3D12_RESOURCE_BARRIER toCopy =
      TransitionBarrier(pixelBuffer, D3D12_RESOURCE_STATE_UNORDERED_ACCESS, D3D12_RESOURCE_STATE_COPY_SOURCE);
  list->ResourceBarrier(1, &toCopy);
  list->CopyResource(render.readbackBuffer.Get(), pixelBuffer);
  if (FAILED(list->Close())) return FrameOutcome::kFailedBeforeSubmit;

  ID3D12CommandList* const lists[] = {list};
  render.queue->ExecuteCommandLists(1, lists);
  fenceValue += 1;
  render.unfinishedValue = fenceValue;
  render.unfinishedSignalled = false;
  if (FAILED(render.queue->Signal(render.fence.Get(), fenceValue))) return FrameOutcome::kFailedAfterSubmit;
  render.unfinishedSignalled = true;
  if (!AwaitFence(render.fence.Get(), render.fenceEvent, fenceValue)) return FrameOutcome::kFailedAfterSubmit;
  render.unfinishedValue = 0;
  return FrameOutcome::kDone;
}

}  // namespace velmoor
