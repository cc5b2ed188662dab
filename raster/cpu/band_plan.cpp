#include "raster/cpu/band_plan.h"

#include <algorithm>
#include <cstdlib>

#include "common/pixel_buffer.h"

namespace velmoor::raster {

namespace {

// Work is counted in pixels cleared by a cached fill (about 25 a
// nanosecond). A command costs a few dozen of them before it writes
// anything. A short list is also sized up command by command, since a
// handful of commands can cover the surface many times over.
constexpr uint64_t kWorkPerCommand = 600;
constexpr uint32_t kMostCommandsSizedUp = 4096;
// Waking a helper and handing it a band costs tens of microseconds; each
// one gets at least about that much work.
constexpr uint64_t kMinWorkPerThread = 512 * 1024;
// More bands than threads even out the threads' shares when the commands
// crowd into part of the surface. But every band checks every command's
// rows (about half a nanosecond each once they are worked out), so a long
// list of small commands gets fewer: the checks stay within an eighth of
// the work.
constexpr uint64_t kMostBandsPerThread = 4;
constexpr uint64_t kWorkPerRowsCheck = 12;
constexpr uint64_t kWorkPerCheckingWork = 8;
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

uint64_t EstimatedWork(int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount, bool clear) {
  uint64_t work = (clear ? PixelCount(width, height) : 0) + uint64_t{commandCount} * kWorkPerCommand;
  if (commandCount <= kMostCommandsSizedUp) {
    for (uint32_t i = 0; i < commandCount; ++i) work += CoveredPixels(cmds[i], width, height);
  }
  return work;
}

}  // namespace

BandPlan PlanBands(int32_t width, int32_t height, const DrawCommand* cmds, uint32_t commandCount, bool clear, uint32_t requested,
                   uint32_t processors) {
  const uint64_t most = std::min<uint64_t>(
      {requested == 0 ? processors : std::min(requested, processors), static_cast<uint64_t>(height / kMinBandRows), uint64_t{1} << 16});
  const uint64_t work = EstimatedWork(width, height, cmds, commandCount, clear);
  const auto threads = static_cast<uint32_t>(std::max<uint64_t>(std::min(most, work / kMinWorkPerThread), 1));
  if (threads == 1) return {1, 1, height};
  const uint64_t checking = uint64_t{threads} * std::max<uint32_t>(commandCount, 1) * kWorkPerRowsCheck * kWorkPerCheckingWork;
  const uint64_t bandsPerThread = std::clamp<uint64_t>(work / checking, 1, kMostBandsPerThread);
  const auto wanted = static_cast<int32_t>(std::min<uint64_t>(threads * bandsPerThread, height / kMinBandRows));
  const int32_t bandRows = (height + wanted - 1) / wanted;
  return {threads, static_cast<uint32_t>((height + bandRows - 1) / bandRows), bandRows};
}

}  // namespace velmoor::raster
