// HLSL compute shaders to SPIR-V through shaderc's HLSL front end, with the
// registers of both GPU shaders mapped onto the shared descriptor layout.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmoor {

// Compiles `source` (taken with its length, no terminator needed) for the
// compute stage at `entryPoint`, optimised for speed. False on any failure;
// the compiler's messages are dropped.
bool CompileHlslCompute(std::string_view source, const char* entryPoint, std::vector<uint32_t>& spirv);

}  // namespace velmoor
