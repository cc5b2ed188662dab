#include "gpu/tags/named_tag_files.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "gpu/tags/open_file_limit.h"
#include "gpu/tags/run_on_threads.h"
#include "gpu/tags/tag_index_format.h"

namespace velmoor {
namespace {

// Each thread of the final look-up takes at least this many paths: one
// look-up costs a few microseconds, starting a thread some tens.
constexpr size_t kPathsPerThread = 64;

}  // namespace

NamedTagFiles::NamedTagFiles(const VelmoorChar16* const* paths, uint32_t count)
    : paths_(paths), count_(count), maxOpen_(OpenFileAllowance()), open_(count), read_(count) {}

bool NamedTagFiles::Open(uint32_t file, uint64_t& records) {
  ReadOnlyFile& opened = open_[file].emplace();
  std::byte header[kTagIndexHeaderSize];
  // The header first, so that only a file that can be an index is read further.
  if (opened.Open(paths_[file]) != OpenOutcome::kOpened || opened.Size() < kTagIndexHeaderSize || !opened.ReadAt(0, header) ||
      CheckTagIndexHeader(header, opened.Size(), records) != TagIndexFault::kNone) {
    open_[file].reset();
    return false;
  }
  read_[file] = opened.Identity();
  const int64_t changed = ChangeStamp(read_[file]);
  for (int64_t newest = newestChange_.load(); changed > newest && !newestChange_.compare_exchange_weak(newest, changed);) {
  }
  return true;
}

bool NamedTagFiles::Finish(uint32_t file) noexcept {
  const bool same = open_[file]->Unchanged();
  if (same && kOpenFilesShutOutWriters) {
    open_[file]->ReleaseBytes();  // held to the end, so that nothing writes it meanwhile
  } else {
    open_[file].reset();
  }
  return same;
}

uint32_t NamedTagFiles::FirstChangedSinceRead(unsigned threads) noexcept {
  if (newestChange_.load() != INT64_MIN) WaitUntilQuiet(newestChange_.load());
  std::atomic<uint32_t> first{kNoFile};
  const auto check = [&](size_t, size_t from, size_t to) {
    for (size_t f = from; f < to && f < first.load(); ++f) {
      FileIdentity named;
      bool same = false;
      try {
        same = IdentifyPath(paths_[f], named) && named == read_[f];
      } catch (const std::bad_alloc&) {
        // Not known to be the same: said to have changed.
      }
      if (same) continue;
      for (uint32_t seen = first.load(); f < seen && !first.compare_exchange_weak(seen, static_cast<uint32_t>(f));) {
      }
      return;
    }
  };
  try {
    RunInParts(count_, PartCount(count_, kPathsPerThread, threads), check);
  } catch (const std::bad_alloc&) {
    check(0, 0, count_);  // no room to start threads: on this one
  }
  return first.load();
}

}  // namespace velmoor
