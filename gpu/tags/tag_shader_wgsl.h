// WGSL source of the tag scorer for WebGPU: the HLSL of tag_shader.h
// statement for statement, with the same entry point, group size, bindings
// (t0 -> 0, u0 -> 1, b0 -> 2) and score, countOneBits standing for countbits.
#pragma once

#include <string_view>

namespace velmoor {

inline constexpr std::string_view kTagShaderWgsl = R"wgsl(
struct Query { qlow: u32, qhigh: u32, count: u32, pad: u32 }
@group(0) @binding(0) var<storage, read> masks: array<vec2<u32>>;
@group(0) @binding(1) var<storage, read_write> scores: array<u32>;
@group(0) @binding(2) var<uniform> query: Query;

@compute @workgroup_size(256, 1, 1)
fn main(@builtin(global_invocation_id) tid: vec3<u32>) {
  if (tid.x >= query.count) { return; }
  let value = masks[tid.x];
  scores[tid.x] = countOneBits(value.x & query.qlow) + countOneBits(value.y & query.qhigh);
}
)wgsl";

}  // namespace velmoor
