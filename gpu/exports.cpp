// The exports of VelmoorGpu: check, call one internal, return; every error
// below the boundary becomes VELMOOR_GPU_FAILURE.
#include <algorithm>

#include "common/export_boundary.h"
#include "common/result.h"
#include "gpu/context/process_forks.h"
#include "gpu/context/render_context.h"
#include "gpu/context/render_device.h"
#include "gpu/operations/operation.h"
#include "gpu/operations/render_operations.h"
#include "gpu/operations/thread_commands.h"
#include "gpu/render/render_on_context.h"
#include "gpu/tags/search_tag_files.h"
#include "gpu/tags/tag_scorer_backend.h"
#include "gpu/tags/top_tags.h"
#include "velmoor/gpu.h"

using namespace velmoor;

namespace {

// The scope is a named local, so it lasts until DescribeSelectedAdapter has returned and covers
// the whole probe, including the release of any instance a backend made for it.
uint32_t DescribeAdapterHoldingForks(AdapterDescription& adapter) {
  const DriverCallScope driverCalls;
  return DescribeSelectedAdapter(adapter);
}

}  // namespace

// A null dedicatedVideoMemory is refused before anything is written. Past that check both outputs
// are cleared ahead of the guard, so a probe that fails or throws leaves 0 bytes and an empty
// name.
VELMOOR_GPU_API uint32_t VelmoorGpu_Probe(uint64_t* dedicatedVideoMemory, VelmoorChar16* adapterName,
                                          uint32_t adapterNameCapacity) noexcept {
  if (dedicatedVideoMemory == nullptr) return kInvalidArgument;
  *dedicatedVideoMemory = 0;
  // Requiring a capacity above 0 also ensures adapterName[0] exists for the terminator written
  // next.
  const bool wantsName = adapterName != nullptr && adapterNameCapacity > 0;
  if (wantsName) adapterName[0] = 0;
  return GuardExport(kNoAdapter, [&]() -> uint32_t {
    AdapterDescription adapter;
    if (const uint32_t result = DescribeAdapterHoldingForks(adapter); result != kOk) return result;
    *dedicatedVideoMemory = adapter.dedicatedVideoMemory;
    if (wantsName) {
      uint32_t length = 0;
      // Each bound keeps one slot back: the first for the terminator in the caller's buffer, the
      // second so the copy stays inside description even without a 0 in it. With capacity 4 and
      // the name "ABCDEF", three characters are copied and the 0 lands at index 3; with capacity 1
      // the loop never runs.
      while (length + 1 < adapterNameCapacity && length + 1 < kAdapterDescriptionLength && adapter.description[length] != 0) {
        adapterName[length] = static_cast<VelmoorChar16>(adapter.description[length]);
        ++length;
      }
      adapterName[length] = 0;
    }
    return kOk;
  });
}

// Neither release reports a result here, so the answer is kOk unless something throws.
VELMOOR_GPU_API uint32_t VelmoorGpu_TrimRenderContext(void) noexcept {
  return GuardExport(kGpuFailure, []() -> uint32_t {
    ReleaseRenderContext(GetRenderContext());
    ReleaseThreadCommands();
    return kOk;
  });
}

// No argument is checked at this level; RenderOnContext receives them all as passed, null pointers
// and zero sizes included.
VELMOOR_GPU_API uint32_t VelmoorGpu_RenderCommands(const VelmoorDrawCommand* commands, uint32_t commandCount, uint32_t width,
                                                   uint32_t height, uint32_t background, uint32_t* pixels, uint64_t memoryBudget) noexcept {
  return GuardExport(kGpuFailure, [&] {
    return RenderOnContext(GetRenderContext(), commands, commandCount, width, height, background, pixels, memoryBudget);
  });
}

VELMOOR_GPU_API uint32_t VelmoorGpu_RenderOperations(const VelmoorOperation* operations, uint32_t operationCount,
                                                     const VelmoorDrawCommand* commands, uint32_t commandCount, uint32_t width,
                                                     uint32_t height, uint32_t background, uint32_t* pixels,
                                                     uint64_t memoryBudget) noexcept {
  // A null commands is let through, since AssembleCommands accepts one; pixels is not tested here
  // either.
  if (operations == nullptr || operationCount == 0 || operationCount > kMaxOperations || width == 0 || height == 0) return kInvalidArgument;
  return GuardExport(kGpuFailure, [&] {
    return RenderOperations(operations, operationCount, commands, commandCount, width, height, background, pixels, memoryBudget);
  });
}

VELMOOR_GPU_API uint32_t VelmoorGpu_ScoreTags(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores,
                                              uint64_t memoryBudget) noexcept {
  if (masks == nullptr || scores == nullptr || count == 0 || query == 0) return kInvalidArgument;
  // The rule is 16 bytes per mask: 1,000 masks need 16,000, and 15,999 is refused. Widening to 64
  // bits first keeps the product from wrapping at large counts. A budget of 0 means refusal, not
  // "no limit".
  if (memoryBudget == 0 || memoryBudget < uint64_t{16} * count) return kOverBudget;
  return GuardExport(kGpuFailure, [&] {
    // Opened only after the checks, so a refused call never enters the scope.
    const DriverCallScope driverCalls;
    return ScoreTagsOnGpu(masks, count, query, scores);
  });
}

// No DriverCallScope is opened here; the one inside VelmoorGpu_ScoreTags covers just the scoring.
VELMOOR_GPU_API uint32_t VelmoorGpu_TopTags(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices,
                                            uint32_t* outScores, uint32_t* outCount, uint64_t memoryBudget) noexcept {
  // Scored through the export itself, so its checks and budget rule apply.
  return GuardExport(kGpuFailure,
                     [&] { return FindTopTags(path, query, k, outIndices, outScores, outCount, memoryBudget, &VelmoorGpu_ScoreTags); });
}

VELMOOR_GPU_API uint32_t VelmoorGpu_SearchTagFiles(const VelmoorChar16* const* paths, uint32_t fileCount, uint64_t query, uint32_t k,
                                                   uint32_t threads, VelmoorTagHit* hits, uint32_t* hitCount,
                                                   uint32_t* failedFile) noexcept {
  return GuardExport(kGpuFailure, [&] { return SearchTagFiles(paths, fileCount, query, k, threads, hits, hitCount, failedFile); });
}
