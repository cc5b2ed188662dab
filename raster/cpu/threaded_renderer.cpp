#include "raster/cpu/threaded_renderer.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "common/pixel_buffer.h"
#include "raster/cpu/band_plan.h"
#include "raster/cpu/command_bins.h"
#include "raster/cpu/command_renderer.h"
#include "raster/cpu/helper_threads.h"
#include "raster/cpu/kept_words.h"

namespace velmoor::raster {

namespace {

constexpr uint32_t kCommandsPerSlice = 8192;

// Runs step(i) for every i in 0 .. count - 1, each taken by whichever thread
// gets to it first, then waits until all are done. Every thread waits only
// for steps that threads already running have taken, so none waits for a
// helper that never comes.
class SharedSteps {
 public:
  template <typename Step>
  void Run(uint32_t count, Step step) {
    for (uint32_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count; i = next_.fetch_add(1, std::memory_order_relaxed)) {
      step(i);
      done_.fetch_add(1, std::memory_order_release);
    }
    while (done_.load(std::memory_order_acquire) < count) std::this_thread::yield();
  }

 private:
  std::atomic<uint32_t> next_{0};
  std::atomic<uint32_t> done_{0};
};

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
  CommandBins* bins;  // null: every band reads the whole list
  SharedSteps counting{}, layingOut{}, filling{};
  std::atomic<uint32_t> nextBand{0};
  std::atomic<bool> refused{false};
};

void DrawBands(void* context) noexcept {
  BandJob& job = *static_cast<BandJob*>(context);
  if (job.bins != nullptr) {
    job.counting.Run(job.bins->Slices(), [&](uint32_t slice) { job.bins->CountSlice(slice); });
    job.layingOut.Run(1, [&](uint32_t) { job.bins->LayOut(); });
    job.filling.Run(job.bins->Slices(), [&](uint32_t slice) { job.bins->FillSlice(slice); });
  }
  // Each thread takes the next band until none are left. Every band stops
  // at the same unsupported command, so the bands together hold what the
  // single-threaded render holds.
  for (uint32_t band = job.nextBand.fetch_add(1, std::memory_order_relaxed); band < job.bands;
       band = job.nextBand.fetch_add(1, std::memory_order_relaxed)) {
    const int32_t top = static_cast<int32_t>(band) * job.bandRows;
    const int32_t bottom = std::min(top + job.bandRows, job.height);
    if (job.clear) {
      uint32_t* const first = job.pixels + static_cast<size_t>(top) * static_cast<size_t>(job.width);
      FillWordsWith(job.clearStores, first, PixelCount(job.width, bottom - top), job.maskedBackground);
    }
    const DrawTarget target{job.pixels, job.width, job.height, top, bottom};
    const Result drawn = job.bins != nullptr ? job.bins->DrawBand(target, band) : DrawCommandsInRows(target, job.cmds, job.commandCount);
    if (drawn != kOk) job.refused.store(true, std::memory_order_relaxed);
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
  // Without storage for the bins, every band reads the whole list.
  KeptWords storage;
  std::optional<CommandBins> bins;
  if (commandCount >= kBinnedFrom) {
    bins.emplace(cmds, commandCount, width, height, plan.bandRows, plan.bands, kCommandsPerSlice);
    if (uint32_t* words = storage.Reserve(bins->StorageWords())) {
      bins->Use(words);
    } else {
      bins.reset();
    }
  }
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
              bins ? &*bins : nullptr};
  RunWithHelpers(DrawBands, &job, plan.threads > 0 ? plan.threads - 1 : 0);
  return job.refused.load(std::memory_order_relaxed) ? kInvalidArgument : kOk;
}

}  // namespace velmoor::raster
