// The Direct3D 12 objects of the command renderer, owned by the render
// context through render_device.h and used by render_backend_d3d12.cpp.
#pragma once

#include <d3d12.h>

#include <cstdint>

#include "gpu/context/com_ref_d3d12.h"
#include "gpu/context/render_device.h"

namespace velmoor {

struct RenderDevice {
  ComRef<ID3D12Device> device;
  ComRef<ID3D12CommandQueue> queue;          // direct
  ComRef<ID3D12CommandAllocator> allocator;  // direct
  ComRef<ID3D12Fence> fence;
  ComRef<ID3D12RootSignature> rootSignature;  // t0 root SRV, u0 root UAV, b0 four constants
  ComRef<ID3D12PipelineState> clearPipeline;
  ComRef<ID3D12PipelineState> drawPipeline;
  ComRef<ID3D12GraphicsCommandList> commandList;  // closed whenever no render runs
  ComRef<ID3D12Resource> commandBuffer;           // upload heap, mapped while commandMapped
  ComRef<ID3D12Resource> pixelBuffer;             // default heap, shader-writable
  ComRef<ID3D12Resource> readbackBuffer;          // readback heap, mapped while readbackMapped
  HANDLE fenceEvent = nullptr;
  bool commandMapped = false;
  bool readbackMapped = false;
  uint64_t fenceValue = 0;          // last value signalled; a new device's fence starts at 0
  bool pixelsInCopySource = false;  // the last frame left pixelBuffer in the copy-source state
  // A submission whose completion was never seen (its Signal or its wait
  // failed): the objects must not be given back before the GPU is past it.
  uint64_t unfinishedValue = 0;      // 0 when every submission was waited for
  bool unfinishedSignalled = false;  // the queue accepted the Signal of unfinishedValue
};

}  // namespace velmoor
