#include "raster/cpu/threaded_renderer.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "common/pixel_buffer.h"
#include "raster/cpu/band_plan.h"
#include "raster/cpu/command_renderer.h"
#include "raster/cpu/command_rows.h"
#include "raster/cpu/helper_threads.h"

namespace velmoor::raster {

namespace {

// Lists this long are looked at once, in parallel, for the rows each
// command can reach, so that every band then passes over the others with a
// single comparison; shorter lists are looked at by every band.
constexpr uint32_t kRowsWorkedOutFrom = 2048;
constexpr uint32_t kCommandsPerSlice = 8192;

struct BandJob {
  uint32_t* pixels;
  int32_t width, height;
  const DrawCommand* cmds;
  uint32_t commandCount;
  bool clear;
  uint32_t maskedBackground;
  WordStores clearStores;  // the whole clear's, so bands store as one clear would
  int32_t bandRows;
  uint32_t bands;
  CommandRows* rows;  // null: every band looks at the commands themselves
  uint32_t slices;    // of the list, for working out `rows`
  std::atomic<uint32_t> nextSlice{0};
  std::atomic<uint32_t> slicesDone{0};
  std::atomic<uint32_t> nextBand{0};
  std::atomic<bool> refused{false};
};

void WorkOutRows(BandJob& job) noexcept {
  for (uint32_t slice = job.nextSlice.fetch_add(1, std::memory_order_relaxed); slice < job.slices;
       slice = job.nextSlice.fetch_add(1, std::memory_order_relaxed)) {
    const uint32_t first = slice * kCommandsPerSlice;
    const uint32_t end = std::min(first + kCommandsPerSlice, job.commandCount);
    for (uint32_t i = first; i < end; ++i) job.rows[i] = RowsOfCommand(job.cmds[i], job.width, job.height);
    job.slicesDone.fetch_add(1, std::memory_order_release);
  }
  // The slices still being worked out are in the hands of running threads.
  while (job.slicesDone.load(std::memory_order_acquire) < job.slices) std::this_thread::yield();
}

// Each thread takes the next band until none are left. Every band stops at
// the same unsupported command, so the bands together hold what the
// single-threaded render holds.
void DrawBands(void* context) noexcept {
  BandJob& job = *static_cast<BandJob*>(context);
  if (job.rows != nullptr) WorkOutRows(job);
  for (uint32_t band = job.nextBand.fetch_add(1, std::memory_order_relaxed); band < job.bands;
       band = job.nextBand.fetch_add(1, std::memory_order_relaxed)) {
    const int32_t top = static_cast<int32_t>(band) * job.bandRows;
    const int32_t bottom = std::min(top + job.bandRows, job.height);
    if (job.clear) {
      uint32_t* const first = job.pixels + static_cast<size_t>(top) * static_cast<size_t>(job.width);
      FillWordsWith(job.clearStores, first, PixelCount(job.width, bottom - top), job.maskedBackground);
    }
    const DrawTarget target{job.pixels, job.width, job.height, top, bottom};
    if (DrawCommandsInRows(target, job.cmds, job.rows, job.commandCount) != kOk) job.refused.store(true, std::memory_order_relaxed);
  }
}

}  // namespace

Result RenderCommandListThreaded(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                                 uint32_t background, bool clear, uint32_t threads) noexcept {
  const BandPlan plan = PlanBands(width, height, cmds, commandCount, clear, threads, UsableProcessorCount());
  return RenderCommandListInBands(pixels, width, height, cmds, commandCount, background, clear, plan);
}

Result RenderCommandListInBands(uint32_t* pixels, int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount,
                                uint32_t background, bool clear, const BandPlan& plan) noexcept {
  if (plan.bands <= 1) return RenderCommandList(pixels, width, height, cmds, commandCount, background, clear);
  // Without storage for the rows, each band looks at the commands itself.
  CommandRowsStorage storage;
  CommandRows* rows = commandCount >= kRowsWorkedOutFrom ? storage.Reserve(commandCount) : nullptr;
  BandJob job{pixels,
              width,
              height,
              cmds,
              commandCount,
              clear,
              MaskColor(background),
              StoresForFill(PixelCount(width, height)),
              plan.bandRows,
              plan.bands,
              rows,
              rows != nullptr ? (commandCount + kCommandsPerSlice - 1) / kCommandsPerSlice : 0};
  RunWithHelpers(DrawBands, &job, plan.threads > 0 ? plan.threads - 1 : 0);
  return job.refused.load(std::memory_order_relaxed) ? kInvalidArgument : kOk;
}

}  // namespace velmoor::raster
