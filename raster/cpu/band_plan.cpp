#include "raster/cpu/band_plan.h"

#include <algorithm>
#include <cstdlib>

#include "common/pixel_buffer.h"
#include "raster/cpu/command_rows.h"

namespace velmoor::raster {

namespace {

// Work is counted in pixels cleared by a cached fill (about 25 a
// nanosecond). A command costs a few dozen of them before it writes
// anything. The area the commands cover counts too, since a handful of
// them can cover the surface many times over: a short list is sized up
// command by command, a long one by evenly spaced samples.
constexpr uint64_t kWorkPerCommand = 600;
constexpr uint32_t kMostCommandsSizedUp = 4096;
// Waking a helper and handing it a band costs tens of microseconds; each
// one gets at least about that much work.
constexpr uint64_t kMinWorkPerThread = 512 * 1024;
// More bands than threads even out the threads' shares when the commands
// crowd into part of the surface, or when helpers start late or are held
// up (waking a sleeping thread can take a hundred microseconds on a busy
// virtual machine). But a command cut by band edges is drawn in pieces,
// and one that reaches more than three bands is read by every band
// (command_bins.h); so bands stay at least half as tall as the commands
// are on average, where the frame has enough rows. A list too short to be
// sorted into the bands is read whole by every band (about half a
// nanosecond a command), so such a list gets fewer bands still: the reading
// stays within an eighth of the work.
constexpr uint64_t kMostBandsPerThread = 4;
constexpr uint64_t kWorkPerCommandRead = 12;
constexpr uint64_t kWorkPerReadingWork = 8;
constexpr int32_t kMinBandRows = 8;

int64_t Clamp(int64_t value, int64_t lo, int64_t hi) { return std::min(std::max(value, lo), hi); }

// The pixels a command's box covers in the buffer (an upper bound of what
// it writes).
uint64_t CoveredPixels(const DrawCommand& cmd, int32_t width, int32_t height) {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  switch (cmd.kind) {
    case kDrawRect:
      left = cmd.x1, top = cmd.y1, right = int64_t{cmd.x1} + cmd.x2, bottom = int64_t{cmd.y1} + cmd.y2;
      break;
    case kDrawDisc:
      left = cmd.x1, top = cmd.y1, right = int64_t{cmd.x1} + cmd.x2 + 1, bottom = int64_t{cmd.y1} + cmd.x2;
      break;
    case kDrawLine: {
      // A line writes about its length times its thickness.
      const int64_t rad = cmd.width > 0 ? cmd.width / 2 : 0;
      const int64_t length =
          std::min<int64_t>(std::max(std::abs(int64_t{cmd.x2} - cmd.x1), std::abs(int64_t{cmd.y2} - cmd.y1)), int64_t{width} + height);
      return static_cast<uint64_t>(length + 1) * static_cast<uint64_t>(std::min<int64_t>(2 * rad + 1, int64_t{width} + height));
    }
    default:
      return 0;
  }
  const int64_t columns = Clamp(right, 0, width) - Clamp(left, 0, width);
  const int64_t rows = Clamp(bottom, 0, height) - Clamp(top, 0, height);
  return columns > 0 && rows > 0 ? static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) : 0;
}

struct FrameEstimate {
  uint64_t work = 0;
  uint64_t meanCommandRows = 0;  // of the commands that cover anything
};

FrameEstimate EstimateFrame(int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount, bool clear) {
  FrameEstimate estimate;
  estimate.work = (clear ? PixelCount(width, height) : 0) + uint64_t{commandCount} * kWorkPerCommand;
  const uint32_t step = (commandCount + kMostCommandsSizedUp - 1) / kMostCommandsSizedUp;
  uint64_t rows = 0, covering = 0;
  for (uint32_t i = 0; i < commandCount; i += step) {
    const CommandRows reach = RowsOfCommand(cmds[i], width, height);
    if (reach == 0 || reach == kListStops) continue;
    estimate.work += CoveredPixels(cmds[i], width, height) * step;
    rows += static_cast<uint64_t>(EndRow(reach) - TopRow(reach));
    ++covering;
  }
  estimate.meanCommandRows = covering > 0 ? rows / covering : 0;
  return estimate;
}

}  // namespace

BandPlan PlanBands(int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount, bool clear, uint32_t requested,
                   uint32_t processors) {
  const uint64_t most = std::min<uint64_t>(
      {requested == 0 ? processors : std::min(requested, processors), static_cast<uint64_t>(height / kMinBandRows), uint64_t{1} << 16});
  const FrameEstimate estimate = EstimateFrame(width, height, cmds, commandCount, clear);
  const auto threads = static_cast<uint32_t>(std::max<uint64_t>(std::min(most, estimate.work / kMinWorkPerThread), 1));
  if (threads == 1) return {1, 1, height};
  const uint64_t rowsWanted = std::max<uint64_t>(estimate.meanCommandRows / 2, kMinBandRows);
  uint64_t bands = std::min(threads * kMostBandsPerThread, height / rowsWanted);
  if (commandCount < kBinnedFrom) {
    const uint64_t reading = std::max<uint32_t>(commandCount, 1) * kWorkPerCommandRead * kWorkPerReadingWork;
    bands = std::min(bands, estimate.work / reading);
  }
  const auto wanted = static_cast<int32_t>(std::clamp<uint64_t>(bands, threads, height / kMinBandRows));
  const int32_t bandRows = (height + wanted - 1) / wanted;
  return {threads, static_cast<uint32_t>((height + bandRows - 1) / bandRows), bandRows};
}

}  // namespace velmoor::raster
