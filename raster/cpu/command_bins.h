// A long command list sorted into the bands of a threaded render, so that a
// band reads only the commands that can reach it instead of checking every
// command of the list.
//
// The list is cut into slices. Each slice is first counted (how many of its
// commands go to each band), then all counts are laid out, band after band
// and within a band slice after slice, and then each slice is filled in.
// A band's entries are so in list order. A command that reaches more than
// kMostBandsPerCommand bands, and one of an unsupported kind, goes to one
// common list instead, which every band reads beside its own; a command
// that can write nothing goes nowhere. Slices are counted and filled by
// whichever threads take them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/draw_command.h"
#include "common/result.h"
#include "raster/cpu/command_rows.h"
#include "raster/cpu/draw_target.h"

namespace velmoor::raster {

inline constexpr uint32_t kMostBandsPerCommand = 3;

class CommandBins {
 public:
  CommandBins(const DrawCommand* cmds, uint32_t commandCount, int32_t width, int32_t height, int32_t bandRows, uint32_t bands,
              uint32_t commandsPerSlice);

  // Words of storage the bins need.
  size_t StorageWords() const;
  // Hands the bins their storage, at least StorageWords() long.
  void Use(uint32_t* storage);

  uint32_t Slices() const { return slices_; }
  // Works out the rows of each command of slice `slice` and counts them
  // per band.
  void CountSlice(uint32_t slice);
  // Once every slice is counted: where each band's and slice's entries go.
  void LayOut();
  // Once laid out: writes the entries of slice `slice`.
  void FillSlice(uint32_t slice);

  // Once every slice is filled: draws band `band` (rows of the target),
  // stopping at the first unsupported kind with kInvalidArgument.
  Result DrawBand(const DrawTarget& target, uint32_t band) const;

 private:
  // Per slice: a count for each band, the common list's, and two spare
  // words that the count of a command's second and third band may touch
  // (adding 0) past the last band.
  size_t CountsPerSlice() const { return size_t{bands_} + 3; }
  uint32_t* Counts(uint32_t slice) const { return counts_ + slice * CountsPerSlice(); }
  // The band of a row, without a division: row * reciprocal_ >> 32 is
  // row / bandRows exactly for rows and band heights up to 2^16 (the error
  // of the rounded-up reciprocal stays below one band row).
  uint32_t BandOf(int32_t row) const { return static_cast<uint32_t>((static_cast<uint64_t>(row) * reciprocal_) >> 32); }
  // Where a command's entries go: bands first .. first + count - 1, the
  // common list (count kShared), or nowhere (count 0).
  struct Span {
    uint32_t first, count;
  };
  static constexpr uint32_t kShared = ~0u;
  Span SpanOf(CommandRows rows) const;

  const DrawCommand* cmds_;
  uint32_t commandCount_;
  int32_t width_, height_;
  uint32_t bands_, commandsPerSlice_, slices_;
  uint64_t reciprocal_;
  CommandRows* rows_ = nullptr;     // one per command
  uint32_t* counts_ = nullptr;      // CountsPerSlice() per slice
  uint32_t* bandStarts_ = nullptr;  // bands_ + 2: band b's entries start at [b]; the common list at [bands_]
  uint32_t* entries_ = nullptr;     // command indices
};

}  // namespace velmoor::raster
