// HLSL source of the command renderer: one text, two compute entry points
// (clear_main, 256 threads per group; draw_main, 64 threads per group, one
// command each). Compiled from memory with its length and no terminator;
// the bytes are exact, so the adjacent literals below must not be reflowed.
#pragma once

#include <string_view>

namespace velmoor {

inline constexpr char kCommandShaderSource[] =
    "struct Cmd { int kind; int x1; int y1; int x2; int y2; uint color;"
    " int width; };StructuredBuffer<Cmd> cmds : register(t0);RWStructuredBuffer<uint> pixels : register(u0);"
    "cbuffer Frame : register(b0) { uint w; uint h; uint commandCount;"
    " uint background; };void put(int x, int y, uint color) { if (x >= 0 && y >= 0 && x < (int)w && y < (int)h) pixels[y * w + x] = color;"
    " }[numthreads(256,1,1)] void clear_main(uint3 id : SV_DispatchThreadID) {"
    " uint at = id.x; if (at < w * h) pixels[at] = background; }[numthreads(64,1,1)] void draw_main(uint3 id : SV_DispatchThreadID) {"
    " if (id.x >= commandCount) return; Cmd c = cmds[id.x]; if (c.kind == 1) {"
    " for (int y = max(0, c.y1); y < min((int)h, c.y1 + c.y2); ++y) for (int x = max(0, c.x1);"
    " x < min((int)w, c.x1 + c.x2); ++x) put(x, y, c.color); return;"
    " } if (c.kind == 2) { int r = c.x2 / 2; int cx = c.x1 + r; int cy = c.y1 + r;"
    " int rr = r * r; for (int y = max(0, c.y1); y < min((int)h, c.y1 + c.x2);"
    " ++y) for (int x = max(0, c.x1); x < min((int)w, c.x1 + c.x2);"
    " ++x) { int dx = x - cx; int dy = y - cy; if (dx * dx + dy * dy <= rr) put(x, y, c.color);"
    " } return; } if (c.kind == 3) { int dx = c.x2 - c.x1; int dy = c.y2 - c.y1;"
    " int steps = max(abs(dx), abs(dy)); int radius = max(0, c.width / 2);"
    " if (steps == 0) { put(c.x1, c.y1, c.color); return; } for (int at = 0;"
    " at <= steps; ++at) { int x = c.x1 + dx * at / steps; int y = c.y1 + dy * at / steps;"
    " for (int oy = -radius; oy <= radius; ++oy) for (int ox = -radius;"
    " ox <= radius; ++ox) put(x + ox, y + oy, c.color); } }}";

inline constexpr std::string_view kCommandShader{kCommandShaderSource, sizeof(kCommandShaderSource) - 1};
static_assert(kCommandShader.size() == 1516);

inline constexpr const char* kClearEntryPoint = "clear_main";
inline constexpr const char* kDrawEntryPoint = "draw_main";
inline constexpr unsigned kClearGroupSize = 256;
inline constexpr unsigned kDrawGroupSize = 64;

}  // namespace velmoor
