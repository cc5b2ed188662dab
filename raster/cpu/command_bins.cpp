#include "raster/cpu/command_bins.h"

#include <algorithm>

#include "raster/cpu/command_renderer.h"

namespace velmoor::raster {

namespace {

// A band draws its commands a block at a time: the block's commands are
// copied out before any is drawn, so that their loads from memory overlap
// instead of each waiting for the one before.
constexpr uint32_t kDrawBlock = 64;

}  // namespace

CommandBins::CommandBins(const DrawCommand* cmds, uint32_t commandCount, int32_t width, int32_t height, int32_t bandRows, uint32_t bands,
                         uint32_t commandsPerSlice)
    : cmds_(cmds),
      commandCount_(commandCount),
      width_(width),
      height_(height),
      bandRows_(bandRows),
      bands_(bands),
      commandsPerSlice_(commandsPerSlice),
      slices_((commandCount + commandsPerSlice - 1) / commandsPerSlice) {}

size_t CommandBins::StorageWords() const {
  // Every command has at most kMostBandsPerCommand entries (or one in the
  // common list).
  return size_t{commandCount_} * (1 + kMostBandsPerCommand) + size_t{slices_} * (bands_ + 1) + bands_ + 2;
}

void CommandBins::Use(uint32_t* storage) {
  rows_ = storage;
  entries_ = rows_ + commandCount_;
  counts_ = entries_ + size_t{commandCount_} * kMostBandsPerCommand;
  bandStarts_ = counts_ + size_t{slices_} * (bands_ + 1);
}

uint32_t CommandBins::FirstBand(CommandRows rows) const {
  if (rows == kListStops) return kShared;
  const auto first = static_cast<uint32_t>(TopRow(rows) / bandRows_);
  const auto last = static_cast<uint32_t>((EndRow(rows) - 1) / bandRows_);
  return last - first < kMostBandsPerCommand ? first : kShared;
}

void CommandBins::CountSlice(uint32_t slice) {
  uint32_t* counts = Counts(slice);
  std::fill_n(counts, bands_ + 1, 0u);
  const uint32_t first = slice * commandsPerSlice_, end = std::min(first + commandsPerSlice_, commandCount_);
  for (uint32_t i = first; i < end; ++i) {
    const CommandRows rows = rows_[i] = RowsOfCommand(cmds_[i], width_, height_);
    if (rows == 0) continue;
    const uint32_t band = FirstBand(rows);
    if (band == kShared) {
      ++counts[bands_];
      continue;
    }
    const auto last = static_cast<uint32_t>((EndRow(rows) - 1) / bandRows_);
    for (uint32_t b = band; b <= last; ++b) ++counts[b];
  }
}

void CommandBins::LayOut() {
  // Each count becomes the place its slice's entries for that band start.
  uint32_t next = 0;
  for (uint32_t b = 0; b <= bands_; ++b) {
    bandStarts_[b] = next;
    for (uint32_t s = 0; s < slices_; ++s) {
      const uint32_t count = Counts(s)[b];
      Counts(s)[b] = next;
      next += count;
    }
  }
  bandStarts_[bands_ + 1] = next;
}

void CommandBins::FillSlice(uint32_t slice) {
  uint32_t* places = Counts(slice);
  const uint32_t first = slice * commandsPerSlice_, end = std::min(first + commandsPerSlice_, commandCount_);
  for (uint32_t i = first; i < end; ++i) {
    const CommandRows rows = rows_[i];
    if (rows == 0) continue;
    const uint32_t band = FirstBand(rows);
    if (band == kShared) {
      entries_[places[bands_]++] = i;
      continue;
    }
    const auto last = static_cast<uint32_t>((EndRow(rows) - 1) / bandRows_);
    for (uint32_t b = band; b <= last; ++b) entries_[places[b]++] = i;
  }
}

Result CommandBins::DrawBand(const DrawTarget& target, uint32_t band) const {
  // The band's own entries and the common list, merged in list order.
  const uint32_t* own = entries_ + bandStarts_[band];
  const uint32_t* const ownEnd = entries_ + bandStarts_[band + 1];
  const uint32_t* shared = entries_ + bandStarts_[bands_];
  const uint32_t* const sharedEnd = entries_ + bandStarts_[bands_ + 1];
  DrawCommand block[kDrawBlock];
  for (;;) {
    uint32_t count = 0;
    bool stops = false;
    while (count < kDrawBlock && !stops && (own != ownEnd || shared != sharedEnd)) {
      uint32_t index = 0;
      if (shared != sharedEnd && (own == ownEnd || *shared < *own)) {
        index = *shared++;
        const CommandRows rows = rows_[index];
        stops = rows == kListStops;
        if (!RowsMeet(rows, target.top, target.bottom)) continue;
      } else {
        index = *own++;
      }
      block[count++] = cmds_[index];
    }
    for (uint32_t i = 0; i < count; ++i) DrawSupportedCommand(target, block[i]);
    if (stops) return kInvalidArgument;
    if (count < kDrawBlock) return kOk;
  }
}

}  // namespace velmoor::raster
