// The command shader's int arithmetic on the CPU: two's complement, wrapping,
// as the GPU computes it. Division is C++'s, which truncates toward zero like
// the shader's.
#pragma once

#include <cstdint>

namespace velmoor {

constexpr int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
constexpr int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
constexpr int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// abs of the most negative value is itself, as on the GPU. Without a branch:
// the command scan runs it on every line of a frame.
constexpr int32_t WrapAbs(int32_t a) {
  const uint32_t sign = static_cast<uint32_t>(a >> 31);
  return static_cast<int32_t>((static_cast<uint32_t>(a) ^ sign) - sign);
}

}  // namespace velmoor
