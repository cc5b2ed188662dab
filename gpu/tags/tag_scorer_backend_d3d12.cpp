// One self-contained scoring call on Direct3D 12. The objects are locals
// declared in the order they are made, so every way out releases them in
// reverse order of creation, the adapter last.
#include "common/result.h"
#include "gpu/context/adapter_d3d12.h"
#include "gpu/context/compute_objects_d3d12.h"
#include "gpu/context/fence_wait_d3d12.h"
#include "gpu/render/frame_plan.h"
#include "gpu/tags/copy_on_threads.h"
#include "gpu/tags/tag_scorer_backend.h"
#include "gpu/tags/tag_shader.h"

namespace velmoor {
namespace {

// The values are positions in the `parameters` array of the root signature below, so the two
// orders must change together.
enum RootParameter : UINT { kMasksView = 0, kQueryConstants = 1, kScoresTable = 2 };

}  // namespace

uint32_t ScoreTagsOnGpu(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores) {
  // Sizes are kept in 64 bits: 600,000,000 masks take 4,800,000,000 bytes, more than 32 bits can
  // hold.
  const uint64_t maskBytes = uint64_t{count} * sizeof(uint64_t);
  const uint64_t scoreBytes = uint64_t{count} * sizeof(uint32_t);
  // One dispatch reaches 65,535 groups; more masks are scored slice by slice,
  // each slice with its own mask view, count and scores descriptor.
  const DispatchSlices slices = PlanDispatchSlices(count, kTagGroupSize);

  ComRef<IDXGIAdapter1> adapter;
  // Only this step answers kNoAdapter; once an adapter is chosen, every failure is kGpuFailure.
  if (SelectAdapter(adapter, nullptr) != kOk) return kNoAdapter;
  ComRef<ID3D12Device> device;
  if (FAILED(CreateDeviceOn(adapter.Get(), device))) return kGpuFailure;
  ComRef<ID3D12CommandQueue> queue;
  if (FAILED(CreateDirectQueue(device.Get(), queue))) return kGpuFailure;
  ComRef<ID3D12CommandAllocator> allocator;
  if (FAILED(device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT, IID_PPV_ARGS(allocator.Put())))) return kGpuFailure;

  ComRef<ID3DBlob> bytecode, compilerMessages;
  if (FAILED(CompileComputeShader(kTagShader, kTagEntryPoint, bytecode, compilerMessages))) return kGpuFailure;

  // The table holds a single UAV at u0. Each slice points it at another descriptor of the heap, so
  // one root signature serves all slices.
  D3D12_DESCRIPTOR_RANGE scoresRange = {};
  scoresRange.RangeType = D3D12_DESCRIPTOR_RANGE_TYPE_UAV;
  scoresRange.NumDescriptors = 1;
  scoresRange.BaseShaderRegister = 0;
  scoresRange.RegisterSpace = 0;
  scoresRange.OffsetInDescriptorsFromTableStart = 0;
  const D3D12_ROOT_PARAMETER parameters[3] = {
      RootView(D3D12_ROOT_PARAMETER_TYPE_SRV, 0),  // t0: masks
      RootConstants(0, 4),                         // b0: Query {qlow, qhigh, count, pad}
      RootTable(scoresRange),                      // u0: scores
  };
  ComRef<ID3DBlob> serialized, serializerMessages;
  if (FAILED(SerializeRootSignature(parameters, 3, serialized, serializerMessages))) return kGpuFailure;
  ComRef<ID3D12RootSignature> rootSignature;
  if (FAILED(CreateRootSignatureFrom(device.Get(), serialized.Get(), rootSignature))) return kGpuFailure;
  ComRef<ID3D12PipelineState> pipeline;
  if (FAILED(CreateComputePipeline(device.Get(), rootSignature.Get(), bytecode.Get(), pipeline))) return kGpuFailure;

  ComRef<ID3D12Resource> upload, scoreBuffer, readback;
  // An upload heap requires the generic read state, which covers shader reads, so the dispatches
  // read the masks straight from this buffer with no copy or barrier.
  if (FAILED(CreateBuffer(device.Get(), D3D12_HEAP_TYPE_UPLOAD, maskBytes, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_GENERIC_READ,
                          upload)))
    return kGpuFailure;
  if (FAILED(CreateBuffer(device.Get(), D3D12_HEAP_TYPE_DEFAULT, scoreBytes, D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS,
                          D3D12_RESOURCE_STATE_UNORDERED_ACCESS, scoreBuffer)))
    return kGpuFailure;
  // A readback heap cannot be bound as a UAV, so the shader writes to the default-heap buffer and
  // the scores are copied here. Both have the same size, as CopyResource requires.
  if (FAILED(CreateBuffer(device.Get(), D3D12_HEAP_TYPE_READBACK, scoreBytes, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COPY_DEST,
                          readback)))
    return kGpuFailure;

  void* uploadMapping = nullptr;
  // An empty range tells the driver that the CPU will only write through this mapping.
  const D3D12_RANGE nothingRead = {0, 0};
  if (FAILED(upload->Map(0, &nothingRead, &uploadMapping)) || uploadMapping == nullptr) return kGpuFailure;
  CopyOnThreads(uploadMapping, masks, static_cast<size_t>(maskBytes));
  upload->Unmap(0, nullptr);

  D3D12_DESCRIPTOR_HEAP_DESC heapDescription = {};
  heapDescription.Type = D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV;
  heapDescription.NumDescriptors = slices.count;
  heapDescription.Flags = D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE;
  heapDescription.NodeMask = 0;
  ComRef<ID3D12DescriptorHeap> heap;
  if (FAILED(device->CreateDescriptorHeap(&heapDescription, IID_PPV_ARGS(heap.Put())))) return kGpuFailure;
  const D3D12_CPU_DESCRIPTOR_HANDLE firstCpuDescriptor = heap->GetCPUDescriptorHandleForHeapStart();
  // With one slice the stride is only ever multiplied by index 0, so it need not be asked for.
  const UINT descriptorStride = slices.count > 1 ? device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV) : 0;
  for (uint32_t index = 0; index < slices.count; ++index) {
    const DispatchSlice slice = slices.At(index);
    D3D12_UNORDERED_ACCESS_VIEW_DESC view = {};
    view.Format = DXGI_FORMAT_UNKNOWN;
    view.ViewDimension = D3D12_UAV_DIMENSION_BUFFER;
    // Counted in elements of 4 bytes, not in bytes: a slice whose first mask is 16,776,960 starts
    // at byte 67,107,840 of the scores.
    view.Buffer.FirstElement = slice.first;
    view.Buffer.NumElements = slice.count;
    view.Buffer.StructureByteStride = sizeof(uint32_t);
    view.Buffer.CounterOffsetInBytes = 0;
    view.Buffer.Flags = D3D12_BUFFER_UAV_FLAG_NONE;
    D3D12_CPU_DESCRIPTOR_HANDLE at = firstCpuDescriptor;
    at.ptr += SIZE_T{descriptorStride} * index;
    device->CreateUnorderedAccessView(scoreBuffer.Get(), nullptr, &view, at);
  }

  ComRef<ID3D12GraphicsCommandList> list;
  // The list is created open for recording and with the pipeline already set, so neither a Reset
  // nor a SetPipelineState follows.
  if (FAILED(device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, allocator.Get(), pipeline.Get(), IID_PPV_ARGS(list.Put()))))
    return kGpuFailure;
  ID3D12DescriptorHeap* const heaps[] = {heap.Get()};
  // The heap must be set before a descriptor table that points into it, and the root signature
  // before its arguments.
  list->SetDescriptorHeaps(1, heaps);
  list->SetComputeRootSignature(rootSignature.Get());
  const D3D12_GPU_VIRTUAL_ADDRESS maskAddress = upload->GetGPUVirtualAddress();
  const D3D12_GPU_DESCRIPTOR_HANDLE firstGpuDescriptor = heap->GetGPUDescriptorHandleForHeapStart();
  const auto queryLow = static_cast<uint32_t>(query);
  const auto queryHigh = static_cast<uint32_t>(query >> 32);
  // Each dispatch keeps the root arguments set when it was recorded. The slices write separate
  // parts of the scores, so no barrier is needed between them.
  for (uint32_t index = 0; index < slices.count; ++index) {
    const DispatchSlice slice = slices.At(index);
    // The query goes over as two 32-bit halves: 0x0000000500000003 becomes low 3 and high 5.
    const uint32_t constants[4] = {queryLow, queryHigh, slice.count, 0};
    D3D12_GPU_DESCRIPTOR_HANDLE table = firstGpuDescriptor;
    table.ptr += uint64_t{descriptorStride} * index;
    // A root view is a bare address with no length, so the offset is in bytes (mask 16,776,960 is
    // at byte 134,215,680) and the slice's size reaches the shader only through the constants.
    list->SetComputeRootShaderResourceView(kMasksView, maskAddress + slice.first * sizeof(uint64_t));
    list->SetComputeRoot32BitConstants(kQueryConstants, 4, constants, 0);
    list->SetComputeRootDescriptorTable(kScoresTable, table);
    list->Dispatch(slice.groups, 1, 1);
  }
  // Makes the copy wait until the shader writes of all slices are finished and visible.
  const D3D12_RESOURCE_BARRIER toCopy =
      TransitionBarrier(scoreBuffer.Get(), D3D12_RESOURCE_STATE_UNORDERED_ACCESS, D3D12_RESOURCE_STATE_COPY_SOURCE);
  list->ResourceBarrier(1, &toCopy);
  list->CopyResource(readback.Get(), scoreBuffer.Get());
  // Errors made while recording are reported here, as the recording calls return nothing.
  if (FAILED(list->Close())) return kGpuFailure;

  // Fence and event exist before the submission, so that no failure can leave
  // submitted work without a way to wait for it.
  ComRef<ID3D12Fence> fence;
  if (FAILED(device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fence.Put())))) return kGpuFailure;
  FenceEvent event;
  if (!event.Create()) return kGpuFailure;

  ID3D12CommandList* const lists[] = {list.Get()};
  // From here on the GPU uses the local objects, so a return must first wait for the fence or they
  // would be released under running work.
  queue->ExecuteCommandLists(1, lists);
  if (FAILED(queue->Signal(fence.Get(), 1))) {
    // Without its Signal the work cannot be awaited; a second Signal is the
    // one way left to know when it is done before the objects go.
    if (SUCCEEDED(queue->Signal(fence.Get(), 1))) DrainFence(fence.Get(), event.Get(), 1);
    return kGpuFailure;
  }
  if (!AwaitFence(fence.Get(), event.Get(), 1)) {
    DrainFence(fence.Get(), event.Get(), 1);
    return kGpuFailure;
  }
  event.Close();

  void* readbackMapping = nullptr;
  const D3D12_RANGE scoresRead = {0, static_cast<SIZE_T>(scoreBytes)};
  if (FAILED(readback->Map(0, &scoresRead, &readbackMapping)) || readbackMapping == nullptr) return kGpuFailure;
  // The caller's array is first written here, after the last step that can fail, so a failed call
  // leaves it untouched.
  CopyOnThreads(scores, readbackMapping, static_cast<size_t>(scoreBytes));
  readback->Unmap(0, nullptr);
  return kOk;
}

}  // namespace velmoor
