/*
 * Builds the Direct3D 12 objects a compute pass needs, without keeping any state. Shader source
 * and root parameters first become blobs; the root signature is created from its blob, and the
 * pipeline then needs both that signature and the bytecode. Creating functions hand back the API's
 * HRESULT unchanged and store through ComRef::Put, which releases the holder's old object first,
 * so that object is gone even when the call fails. The descriptor and barrier builders only fill
 * in structures and take no references.
 */
#include "gpu/context/compute_objects_d3d12.h"

namespace velmoor {

// The source goes in with its length and needs no terminator, while entryPoint does. With no
// include handler, an #include in the shader fails to compile. The messages can hold warnings even
// on success, so only the HRESULT tells whether bytecode was made.
HRESULT CompileComputeShader(std::string_view source, const char* entryPoint, ComRef<ID3DBlob>& bytecode, ComRef<ID3DBlob>& messages) {
  return D3DCompile(source.data(), source.size(), nullptr, nullptr, nullptr, entryPoint, "cs_5_1", D3DCOMPILE_OPTIMIZATION_LEVEL3, 0,
                    bytecode.Put(), messages.Put());
}

// Fills the Descriptor member of a union, so the type must be a constant buffer, shader resource
// or unordered access view. Such a view is bound by GPU address, without a descriptor heap.
D3D12_ROOT_PARAMETER RootView(D3D12_ROOT_PARAMETER_TYPE type, UINT shaderRegister) {
  D3D12_ROOT_PARAMETER parameter = {};
  parameter.ParameterType = type;
  parameter.Descriptor.ShaderRegister = shaderRegister;
  parameter.Descriptor.RegisterSpace = 0;
  parameter.ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
  return parameter;
}

// valueCount is in 32-bit values, not bytes: a 16-byte constant block takes 4.
D3D12_ROOT_PARAMETER RootConstants(UINT shaderRegister, UINT valueCount) {
  D3D12_ROOT_PARAMETER parameter = {};
  parameter.ParameterType = D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS;
  parameter.Constants.ShaderRegister = shaderRegister;
  parameter.Constants.RegisterSpace = 0;
  parameter.Constants.Num32BitValues = valueCount;
  parameter.ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
  return parameter;
}

// Stores the address of the range, not a copy. The range must stay alive and in place until
// SerializeRootSignature has read it, so a temporary must not be passed if the result is kept.
D3D12_ROOT_PARAMETER RootTable(const D3D12_DESCRIPTOR_RANGE& range) {
  D3D12_ROOT_PARAMETER parameter = {};
  parameter.ParameterType = D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
  parameter.DescriptorTable.NumDescriptorRanges = 1;
  parameter.DescriptorTable.pDescriptorRanges = &range;
  parameter.ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
  return parameter;
}

// A parameter's position in the array becomes the root index used when binding, so reordering the
// array means changing the binding calls too.
HRESULT SerializeRootSignature(const D3D12_ROOT_PARAMETER* parameters, UINT parameterCount, ComRef<ID3DBlob>& serialized,
                               ComRef<ID3DBlob>& messages) {
  D3D12_ROOT_SIGNATURE_DESC description = {};
  description.NumParameters = parameterCount;
  description.pParameters = parameters;
  description.NumStaticSamplers = 0;
  description.pStaticSamplers = nullptr;
  description.Flags = D3D12_ROOT_SIGNATURE_FLAG_NONE;
  return D3D12SerializeRootSignature(&description, D3D_ROOT_SIGNATURE_VERSION_1, serialized.Put(), messages.Put());
}

// The blob is dereferenced unchecked; call this only after SerializeRootSignature has succeeded.
HRESULT CreateRootSignatureFrom(ID3D12Device* device, ID3DBlob* serialized, ComRef<ID3D12RootSignature>& rootSignature) {
  return device->CreateRootSignature(0, serialized->GetBufferPointer(), serialized->GetBufferSize(), IID_PPV_ARGS(rootSignature.Put()));
}

// The root signature has to cover the registers the shader uses, or the pipeline is not created.
HRESULT CreateComputePipeline(ID3D12Device* device, ID3D12RootSignature* rootSignature, ID3DBlob* bytecode,
                              ComRef<ID3D12PipelineState>& pipeline) {
  D3D12_COMPUTE_PIPELINE_STATE_DESC description = {};
  description.pRootSignature = rootSignature;
  description.CS.pShaderBytecode = bytecode->GetBufferPointer();
  description.CS.BytecodeLength = bytecode->GetBufferSize();
  description.NodeMask = 0;
  description.CachedPSO.pCachedBlob = nullptr;
  description.CachedPSO.CachedBlobSizeInBytes = 0;
  description.Flags = D3D12_PIPELINE_STATE_FLAG_NONE;
  return device->CreateComputePipelineState(&description, IID_PPV_ARGS(pipeline.Put()));
}

// A direct queue accepts compute and copy work as well as graphics.
HRESULT CreateDirectQueue(ID3D12Device* device, ComRef<ID3D12CommandQueue>& queue) {
  D3D12_COMMAND_QUEUE_DESC description = {};
  description.Type = D3D12_COMMAND_LIST_TYPE_DIRECT;
  description.Priority = D3D12_COMMAND_QUEUE_PRIORITY_NORMAL;
  description.Flags = D3D12_COMMAND_QUEUE_FLAG_NONE;
  description.NodeMask = 0;
  return device->CreateCommandQueue(&description, IID_PPV_ARGS(queue.Put()));
}

// The heap type limits the other arguments: an upload heap requires the generic read state and a
// readback heap the copy destination state, and unordered access needs a default heap.
HRESULT CreateBuffer(ID3D12Device* device, D3D12_HEAP_TYPE heapType, uint64_t bytes, D3D12_RESOURCE_FLAGS flags,
                     D3D12_RESOURCE_STATES initialState, ComRef<ID3D12Resource>& buffer) {
  D3D12_HEAP_PROPERTIES heap = {};
  heap.Type = heapType;
  heap.CPUPageProperty = D3D12_CPU_PAGE_PROPERTY_UNKNOWN;
  heap.MemoryPoolPreference = D3D12_MEMORY_POOL_UNKNOWN;
  heap.CreationNodeMask = 1;
  heap.VisibleNodeMask = 1;

  D3D12_RESOURCE_DESC resource = {};
  resource.Dimension = D3D12_RESOURCE_DIMENSION_BUFFER;
  resource.Alignment = 0;
  resource.Width = bytes;
  // Direct3D fixes these fields for a buffer: one row, one mip, one sample, unknown format and
  // row-major layout. Only the width, in bytes, varies.
  resource.Height = 1;
  resource.DepthOrArraySize = 1;
  resource.MipLevels = 1;
  resource.Format = DXGI_FORMAT_UNKNOWN;
  resource.SampleDesc.Count = 1;
  resource.SampleDesc.Quality = 0;
  resource.Layout = D3D12_TEXTURE_LAYOUT_ROW_MAJOR;
  resource.Flags = flags;
  return device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &resource, initialState, nullptr, IID_PPV_ARGS(buffer.Put()));
}

// The state before must be the one the resource is really in, and must differ from the state
// after. Nothing happens until the barrier is recorded in a command list, and the resource must
// outlive that use.
D3D12_RESOURCE_BARRIER TransitionBarrier(ID3D12Resource* resource, D3D12_RESOURCE_STATES before, D3D12_RESOURCE_STATES after) {
  D3D12_RESOURCE_BARRIER barrier = {};
  barrier.Type = D3D12_RESOURCE_BARRIER_TYPE_TRANSITION;
  barrier.Flags = D3D12_RESOURCE_BARRIER_FLAG_NONE;
  barrier.Transition.pResource = resource;
  barrier.Transition.Subresource = D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES;
  barrier.Transition.StateBefore = before;
  barrier.Transition.StateAfter = after;
  return barrier;
}

// Changes no state; it makes unordered access writes finish before later work reads or writes the
// same resource, as between two dispatches where the second uses the first one's output.
D3D12_RESOURCE_BARRIER UavBarrier(ID3D12Resource* resource) {
  D3D12_RESOURCE_BARRIER barrier = {};
  barrier.Type = D3D12_RESOURCE_BARRIER_TYPE_UAV;
  barrier.Flags = D3D12_RESOURCE_BARRIER_FLAG_NONE;
  barrier.UAV.pResource = resource;
  return barrier;
}

}  // namespace velmoor
