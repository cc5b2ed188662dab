#include "gpu/operations/assemble_commands.h"

#include "common/result.h"
#include "gpu/operations/expand_operation.h"

namespace velmoor {

uint32_t AssembleCommands(std::vector<DrawCommand>& out, const Operation* operations, uint32_t operationCount, const DrawCommand* commands,
                          uint32_t commandCount, uint32_t width, uint32_t height) {
  out.clear();

  // At most 2^32 - 1 + 1024 * (2^31 - 1) * 12: no 64-bit overflow.
  uint64_t total = commandCount;
  for (uint32_t i = 0; i < operationCount; ++i) total += ExpandedCommandCount(operations[i]);
  if (total > kMaxCommandCount) return kInvalidArgument;
  // One allocation of exactly what this call can append, so no append below
  // grows the array and a steady frame allocates nothing.
  if (out.capacity() < total) out.reserve(static_cast<size_t>(total));

  // commandCount is now at most 1,000,000, so these comparisons are the
  // signed 32-bit ones and consumed never passes commandCount.
  int64_t consumed = 0;
  for (uint32_t i = 0; i < operationCount; ++i) {
    const Operation& op = operations[i];
    const int64_t at = op.insertAt;
    if (at < consumed || at > int64_t{commandCount}) return kInvalidArgument;
    if (commands != nullptr && consumed < at) {
      out.insert(out.end(), commands + consumed, commands + at);
      consumed = at;
    }
    if (!ExpandOperation(out, op, width, height)) return kInvalidArgument;
    if (out.size() > kMaxCommandCount) return kInvalidArgument;
  }
  if (commands != nullptr && consumed < int64_t{commandCount}) {
    if (out.size() + static_cast<size_t>(commandCount - consumed) > kMaxCommandCount) return kInvalidArgument;
    out.insert(out.end(), commands + consumed, commands + commandCount);
  }
  return kOk;
}

}  // namespace velmoor
