// Direct3D 12 objects that the command renderer and the tag scorer make the
// same way: compiled compute shaders, root signatures, compute pipelines,
// direct queues, committed buffers and barriers.
#pragma once

#include <d3d12.h>
#include <d3dcompiler.h>

#include <cstdint>
#include <string_view>

#include "gpu/context/com_ref_d3d12.h"

namespace velmoor {

// D3DCompile of `source` (from memory, with its length, no name, defines or
// include handler) for target "cs_5_1" at optimisation level 3. The message
// blob is handed back only to be released unread.
HRESULT CompileComputeShader(std::string_view source, const char* entryPoint, ComRef<ID3DBlob>& bytecode, ComRef<ID3DBlob>& messages);

// Root parameters in register space 0, visible to all stages.
D3D12_ROOT_PARAMETER RootView(D3D12_ROOT_PARAMETER_TYPE type, UINT shaderRegister);
D3D12_ROOT_PARAMETER RootConstants(UINT shaderRegister, UINT valueCount);
D3D12_ROOT_PARAMETER RootTable(const D3D12_DESCRIPTOR_RANGE& range);

// Serializes a version 1.0 root signature of `parameters` (no static
// samplers, no flags) and creates it from the blob's pointer and size.
HRESULT SerializeRootSignature(const D3D12_ROOT_PARAMETER* parameters, UINT parameterCount, ComRef<ID3DBlob>& serialized,
                               ComRef<ID3DBlob>& messages);
HRESULT CreateRootSignatureFrom(ID3D12Device* device, ID3DBlob* serialized, ComRef<ID3D12RootSignature>& rootSignature);

HRESULT CreateComputePipeline(ID3D12Device* device, ID3D12RootSignature* rootSignature, ID3DBlob* bytecode,
                              ComRef<ID3D12PipelineState>& pipeline);

// Direct queue of normal priority, no flags, node mask 0.
HRESULT CreateDirectQueue(ID3D12Device* device, ComRef<ID3D12CommandQueue>& queue);

// Committed buffer of exactly `bytes` on a heap of `heapType` (node masks 1,
// no heap flags, no clear value).
HRESULT CreateBuffer(ID3D12Device* device, D3D12_HEAP_TYPE heapType, uint64_t bytes, D3D12_RESOURCE_FLAGS flags,
                     D3D12_RESOURCE_STATES initialState, ComRef<ID3D12Resource>& buffer);

// Transition of all subresources, no flags.
D3D12_RESOURCE_BARRIER TransitionBarrier(ID3D12Resource* resource, D3D12_RESOURCE_STATES before, D3D12_RESOURCE_STATES after);
D3D12_RESOURCE_BARRIER UavBarrier(ID3D12Resource* resource);

}  // namespace velmoor
