// Bring-up and release of the WebGPU render device, step for step in the
// order of the other backends: adapter and device, the compiled shader, the
// binding layout in place of the root signature, both pipelines; then the
// frame constants buffer. The browser's adapter choice stands in for the
// adapter rule: the page asks for a high-performance adapter and takes what
// it is given.
#include "gpu/context/render_device_webgpu.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "common/result.h"
#include "gpu/context/render_device.h"
#include "gpu/render/command_shader.h"
#include "gpu/render/command_shader_wgsl.h"

namespace velmoor {
namespace {

struct RenderDeviceRelease {
  void operator()(RenderDevice* device) const { DestroyRenderDevice(device); }
};

}  // namespace

void FreeHostBlock(HostBlock& block) noexcept {
  std::free(block.bytes);
  block = {};
}

bool AllocateHostBlock(HostBlock& block, uint64_t bytes) noexcept {
  FreeHostBlock(block);
  if (bytes > SIZE_MAX) return false;
  block.bytes = std::malloc(static_cast<size_t>(bytes));
  if (block.bytes == nullptr) return false;
  block.size = bytes;
  return true;
}

void ReleasePassGroups(RenderDevice& d) noexcept {
  for (uint32_t pass = 0; pass < kMaxFramePasses; ++pass) {
    velmoor_webgpu_release(d.passGroups[pass]);
    d.passGroups[pass] = 0;
    d.passViewFirstByte[pass] = 0;
    d.passViewBytes[pass] = 0;
  }
}

uint32_t DescribeSelectedAdapter(AdapterDescription& out) {
  out = {};
  // The browser tells no dedicated memory.
  return velmoor_webgpu_describe_adapter(out.description, kAdapterDescriptionLength) != 0 ? kOk : kNoAdapter;
}

RenderDevice* CreateRenderDevice() {
  std::unique_ptr<RenderDevice, RenderDeviceRelease> d(new (std::nothrow) RenderDevice);
  if (!d) return nullptr;
  d->device = velmoor_webgpu_request_device(&d->limits);
  if (d->device == 0) return nullptr;

  d->shaderModule =
      velmoor_webgpu_create_shader_module(d->device, kCommandShaderWgsl.data(), static_cast<uint32_t>(kCommandShaderWgsl.size()));
  if (d->shaderModule == 0) return nullptr;
  d->bindingLayout = velmoor_webgpu_create_binding_layout(d->device);
  if (d->bindingLayout == 0) return nullptr;
  d->clearPipeline = velmoor_webgpu_create_compute_pipeline(d->device, d->bindingLayout, d->shaderModule, kClearEntryPoint);
  if (d->clearPipeline == 0) return nullptr;
  d->drawPipeline = velmoor_webgpu_create_compute_pipeline(d->device, d->bindingLayout, d->shaderModule, kDrawEntryPoint);
  if (d->drawPipeline == 0) return nullptr;

  const uint64_t alignment = d->limits.minUniformBufferOffsetAlignment > 0 ? d->limits.minUniformBufferOffsetAlignment : 1;
  d->constantStride = (sizeof(FrameConstants) + alignment - 1) / alignment * alignment;
  const uint64_t constantBytes = d->constantStride * kMaxFramePasses;
  d->frameConstants = velmoor_webgpu_create_buffer(d->device, static_cast<double>(constantBytes), kWebGpuUniform | kWebGpuCopyDestination);
  if (d->frameConstants == 0 || !AllocateHostBlock(d->constantsBlock, constantBytes)) return nullptr;
  return d.release();
}

void DestroyRenderDevice(RenderDevice* d) noexcept {
  if (d == nullptr) return;
  // Destroying the device ends whatever work of it is still in flight; its
  // objects go with it, and their handles are freed here.
  ReleasePassGroups(*d);
  for (uint32_t* handle : {&d->commandBuffer, &d->pixelBuffer, &d->readbackBuffer, &d->frameConstants, &d->clearPipeline, &d->drawPipeline,
                           &d->bindingLayout, &d->shaderModule, &d->device}) {
    velmoor_webgpu_release(*handle);
    *handle = 0;
  }
  FreeHostBlock(d->commandBlock);
  FreeHostBlock(d->readbackBlock);
  FreeHostBlock(d->constantsBlock);
  delete d;
}

}  // namespace velmoor
