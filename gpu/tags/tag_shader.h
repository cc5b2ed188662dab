// HLSL source of the tag scorer: one entry point "main", 256 threads per
// group, score = popcount(mask & query). Compiled per call from memory with
// its length; the bytes are exact, so the literals below must not be reflowed.
#pragma once

#include <string_view>

namespace velmoor {

inline constexpr char kTagShaderSource[] =
    "StructuredBuffer<uint2> masks : register(t0);RWStructuredBuffer<uint> scores : register(u0);"
    "cbuffer Query : register(b0) { uint qlow; uint qhigh; uint count;"
    " uint pad; };[numthreads(256,1,1)]void main(uint3 tid : SV_DispatchThreadID) {"
    "  if (tid.x >= count) return;  uint2 value = masks[tid.x];  scores[tid.x] = countbits(value.x & qlow) + countbits(value.y & qhigh);"
    "}";

inline constexpr std::string_view kTagShader{kTagShaderSource, sizeof(kTagShaderSource) - 1};
static_assert(kTagShader.size() == 367);

inline constexpr const char* kTagEntryPoint = "main";
inline constexpr unsigned kTagGroupSize = 256;

}  // namespace velmoor
