// Bring-up and release of the command renderer's Direct3D 12 objects, and the
// adapter report of the probe.
#include "gpu/context/render_device_d3d12.h"

#include <new>

#include "common/result.h"
#include "gpu/context/adapter_d3d12.h"
#include "gpu/context/compute_objects_d3d12.h"
#include "gpu/context/fence_wait_d3d12.h"
#include "gpu/render/command_shader.h"

namespace velmoor {
namespace {

// The pipeline objects: both entry points, the root signature, both compute
// pipelines and the command list, created with clearPipeline and closed.
// The blobs live only as long as this step.
bool CreatePipelines(RenderDevice& render) {
  ComRef<ID3DBlob> clearCode, clearMessages, drawCode, drawMessages;
  if (FAILED(CompileComputeShader(kCommandShader, kClearEntryPoint, clearCode, clearMessages))) return false;
  if (FAILED(CompileComputeShader(kCommandShader, kDrawEntryPoint, drawCode, drawMessages))) return false;

  const D3D12_ROOT_PARAMETER parameters[3] = {
      RootView(D3D12_ROOT_PARAMETER_TYPE_SRV, 0),  // t0: cmds
      RootView(D3D12_ROOT_PARAMETER_TYPE_UAV, 0),  // u0: pixels
      RootConstants(0, 4),                         // b0: Frame {w, h, commandCount, background}
  };
  ComRef<ID3DBlob> serialized, serializerMessages;
  if (FAILED(SerializeRootSignature(parameters, 3, serialized, serializerMessages))) return false;
  if (FAILED(CreateRootSignatureFrom(render.device.Get(), serialized.Get(), render.rootSignature))) return false;

  if (FAILED(CreateComputePipeline(render.device.Get(), render.rootSignature.Get(), clearCode.Get(), render.clearPipeline))) return false;
  if (FAILED(CreateComputePipeline(render.device.Get(), render.rootSignature.Get(), drawCode.Get(), render.drawPipeline))) return false;
  if (FAILED(render.device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, render.allocator.Get(), render.clearPipeline.Get(),
                                              IID_PPV_ARGS(render.commandList.Put()))))
    return false;
  return SUCCEEDED(render.commandList->Close());
}

// Every object is stored the moment it is made, so a failure part-way leaves
// exactly the objects that DestroyRenderDevice then gives back.
bool BringUp(RenderDevice& render) {
  ComRef<IDXGIAdapter1> adapter;
  if (SelectAdapter(adapter, nullptr) != kOk) return false;
  if (FAILED(CreateDeviceOn(adapter.Get(), render.device))) return false;
  if (FAILED(CreateDirectQueue(render.device.Get(), render.queue))) return false;
  if (FAILED(render.device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT, IID_PPV_ARGS(render.allocator.Put())))) return false;
  if (FAILED(render.device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(render.fence.Put())))) return false;
  render.fenceEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (render.fenceEvent == nullptr) return false;
  return CreatePipelines(render);
}

// After a submission whose end was never seen, nothing may be released while
// the GPU still runs it: signal it now if its own Signal failed, then wait.
void WaitForUnfinishedWork(RenderDevice& render) noexcept {
  if (render.unfinishedValue == 0 || !render.queue || !render.fence) return;
  if (!render.unfinishedSignalled && FAILED(render.queue->Signal(render.fence.Get(), render.unfinishedValue))) return;
  DrainFence(render.fence.Get(), render.fenceEvent, render.unfinishedValue);
  render.unfinishedValue = 0;
}

}  // namespace

uint32_t DescribeSelectedAdapter(AdapterDescription& out) {
  ComRef<IDXGIAdapter1> adapter;
  DXGI_ADAPTER_DESC1 record = {};
  if (const uint32_t result = SelectAdapter(adapter, &record); result != kOk) return result;
  out.dedicatedVideoMemory = record.DedicatedVideoMemory;
  for (uint32_t at = 0; at + 1 < kAdapterDescriptionLength; ++at) out.description[at] = static_cast<char16_t>(record.Description[at]);
  out.description[kAdapterDescriptionLength - 1] = 0;
  return kOk;
}

RenderDevice* CreateRenderDevice() {
  RenderDevice* render = new (std::nothrow) RenderDevice;
  if (render == nullptr) return nullptr;
  if (!BringUp(*render)) {
    DestroyRenderDevice(render);
    return nullptr;
  }
  return render;
}

void DestroyRenderDevice(RenderDevice* render) noexcept {
  if (render == nullptr) return;
  WaitForUnfinishedWork(*render);
  if (render->commandMapped && render->commandBuffer) render->commandBuffer->Unmap(0, nullptr);
  if (render->readbackMapped && render->readbackBuffer) render->readbackBuffer->Unmap(0, nullptr);
  render->commandMapped = false;
  render->readbackMapped = false;
  // The fixed release order.
  render->commandList.Reset();
  render->commandBuffer.Reset();
  render->pixelBuffer.Reset();
  render->readbackBuffer.Reset();
  render->clearPipeline.Reset();
  render->drawPipeline.Reset();
  render->rootSignature.Reset();
  render->allocator.Reset();
  render->queue.Reset();
  render->fence.Reset();
  render->device.Reset();
  if (render->fenceEvent != nullptr) CloseHandle(render->fenceEvent);
  render->fenceEvent = nullptr;
  delete render;
}

}  // namespace velmoor
