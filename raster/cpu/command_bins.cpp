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
      bands_(bands),
      commandsPerSlice_(commandsPerSlice),
      slices_((commandCount + commandsPerSlice - 1) / commandsPerSlice),
      reciprocal_(((uint64_t{1} << 32) + static_cast<uint64_t>(bandRows) - 1) / static_cast<uint64_t>(bandRows)) {}

size_t CommandBins::StorageWords() const {
  // Every command has at most kMostBandsPerCommand entries (or one in the
  // common list).
  return size_t{commandCount_} * (1 + kMostBandsPerCommand) + slices_ * CountsPerSlice() + bands_ + 2;
}

void CommandBins::Use(uint32_t* storage) {
  rows_ = storage;
  entries_ = rows_ + commandCount_;
  counts_ = entries_ + size_t{commandCount_} * kMostBandsPerCommand;
  bandStarts_ = counts_ + slices_ * CountsPerSlice();
}

CommandBins::Span CommandBins::SpanOf(CommandRows rows) const {
  if (rows == 0) return {0, 0};
  if (rows == kListStops) return {0, kShared};
  const uint32_t first = BandOf(TopRow(rows));
  const uint32_t count = BandOf(EndRow(rows) - 1) - first + 1;
  return {first, count <= kMostBandsPerCommand ? count : kShared};
}

void CommandBins::CountSlice(uint32_t slice) {
  static_assert(kMostBandsPerCommand == 3, "the counting below adds to three bands");
  uint32_t* counts = Counts(slice);
  std::fill_n(counts, CountsPerSlice(), 0u);
  const uint32_t first = slice * commandsPerSlice_, end = std::min(first + commandsPerSlice_, commandCount_);
  for (uint32_t i = first; i < end; ++i) {
    const CommandRows rows = rows_[i] = RowsOfCommand(cmds_[i], width_, height_);
    const Span span = SpanOf(rows);
    if (span.count == kShared) {
      ++counts[bands_];
    } else if (span.count > 0) {
      // No branch on how many bands: which way it goes is a coin toss for
      // commands near band edges.
      counts[span.first] += 1;
      counts[span.first + 1] += span.count > 1;
      counts[span.first + 2] += span.count > 2;
    }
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
    const Span span = SpanOf(rows_[i]);
    if (span.count == kShared) {
      entries_[places[bands_]++] = i;
    } else {
      for (uint32_t b = span.first; b < span.first + span.count; ++b) entries_[places[b]++] = i;
    }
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
