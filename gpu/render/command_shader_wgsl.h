// WGSL source of the command renderer for WebGPU: the HLSL of
// command_shader.h statement for statement, with the same entry points,
// group sizes, bindings (t0 -> 0, u0 -> 1, b0 -> 2) and arithmetic.
//
// What keeps the arithmetic the HLSL's:
// - i32 sums, differences and products wrap in WGSL as they do on every GPU
//   the HLSL runs on, so the 32-bit wrap-around of shader_arithmetic.h holds;
//   abs of the most negative i32 is that value in both.
// - `y * w + x` in the HLSL converts the int operands to uint, so here the
//   index is u32(y) * w + u32(x); put's bounds test comes first in both.
// - Division truncates toward zero in both. The divisions the shader makes
//   never meet the cases where WGSL defines a result the HLSL leaves
//   undefined (a zero divisor, the most negative value over -1): `x2 / 2`
//   and `width / 2` divide by 2, and `dx * at / steps` runs only once
//   steps >= 1 (steps 0 returns before the loop; steps below 0, both
//   distances the most negative int, skip the loop).
// - Every loop has the HLSL's bounds and steps, evaluated in the same order.
#pragma once

#include <string_view>

namespace velmoor {

inline constexpr std::string_view kCommandShaderWgsl = R"wgsl(
struct Cmd { kind: i32, x1: i32, y1: i32, x2: i32, y2: i32, color: u32, width: i32 }
struct Frame { w: u32, h: u32, commandCount: u32, background: u32 }
@group(0) @binding(0) var<storage, read> cmds: array<Cmd>;
@group(0) @binding(1) var<storage, read_write> pixels: array<u32>;
@group(0) @binding(2) var<uniform> frame: Frame;

fn put(x: i32, y: i32, color: u32) {
  if (x >= 0 && y >= 0 && x < i32(frame.w) && y < i32(frame.h)) { pixels[u32(y) * frame.w + u32(x)] = color; }
}

@compute @workgroup_size(256, 1, 1)
fn clear_main(@builtin(global_invocation_id) id: vec3<u32>) {
  let at = id.x;
  if (at < frame.w * frame.h) { pixels[at] = frame.background; }
}

@compute @workgroup_size(64, 1, 1)
fn draw_main(@builtin(global_invocation_id) id: vec3<u32>) {
  if (id.x >= frame.commandCount) { return; }
  let c = cmds[id.x];
  if (c.kind == 1) {
    for (var y = max(0, c.y1); y < min(i32(frame.h), c.y1 + c.y2); y++) {
      for (var x = max(0, c.x1); x < min(i32(frame.w), c.x1 + c.x2); x++) { put(x, y, c.color); }
    }
    return;
  }
  if (c.kind == 2) {
    let r = c.x2 / 2;
    let cx = c.x1 + r;
    let cy = c.y1 + r;
    let rr = r * r;
    for (var y = max(0, c.y1); y < min(i32(frame.h), c.y1 + c.x2); y++) {
      for (var x = max(0, c.x1); x < min(i32(frame.w), c.x1 + c.x2); x++) {
        let dx = x - cx;
        let dy = y - cy;
        if (dx * dx + dy * dy <= rr) { put(x, y, c.color); }
      }
    }
    return;
  }
  if (c.kind == 3) {
    let dx = c.x2 - c.x1;
    let dy = c.y2 - c.y1;
    let steps = max(abs(dx), abs(dy));
    let radius = max(0, c.width / 2);
    if (steps == 0) {
      put(c.x1, c.y1, c.color);
      return;
    }
    for (var at = 0; at <= steps; at++) {
      let x = c.x1 + dx * at / steps;
      let y = c.y1 + dy * at / steps;
      for (var oy = -radius; oy <= radius; oy++) {
        for (var ox = -radius; ox <= radius; ox++) { put(x + ox, y + oy, c.color); }
      }
    }
  }
}
)wgsl";

}  // namespace velmoor
