/*
 * Lends arrays of packed rows and keeps a few blocks for reuse. Reserve takes a block out of a
 * shared place, growing it if too small, and the destructor puts it back. The atomic exchange
 * empties the place, so a block in use has one owner and needs no lock.
 */
#include "raster/cpu/command_rows.h"

#include <atomic>
#include <new>

namespace velmoor::raster {

struct CommandRowsBlock {
  size_t capacity;
  CommandRows* rows;
};

namespace {

// Blocks between calls: a call takes any one, and gives its block back to
// an empty place (or frees it when there is none).
constexpr size_t kKeptBlocks = 4;

struct KeptBlocks {
  std::atomic<CommandRowsBlock*> places[kKeptBlocks] = {};
  ~KeptBlocks() { ReleaseKeptCommandRows(); }
};
KeptBlocks kept;

}  // namespace

CommandRows* CommandRowsStorage::Reserve(size_t count) noexcept {
  if (block_ == nullptr) {
    for (std::atomic<CommandRowsBlock*>& place : kept.places) {
      if ((block_ = place.exchange(nullptr, std::memory_order_acquire)) != nullptr) break;
    }
  }
  if (block_ != nullptr && block_->capacity >= count) return block_->rows;
  // The old array is freed only once the new one exists, so a failed allocation leaves the block
  // as it was. Contents are not carried over.
  auto* grown = new (std::nothrow) CommandRows[count];
  if (grown == nullptr) return nullptr;
  if (block_ == nullptr) {
    block_ = new (std::nothrow) CommandRowsBlock{0, nullptr};
    if (block_ == nullptr) {
      delete[] grown;
      return nullptr;
    }
  }
  delete[] block_->rows;
  *block_ = {count, grown};
  return grown;
}

CommandRowsStorage::~CommandRowsStorage() {
  if (block_ == nullptr) return;
  for (std::atomic<CommandRowsBlock*>& place : kept.places) {
    // Reset for each place, because a failed exchange overwrites it with the pointer found there.
    CommandRowsBlock* empty = nullptr;
    if (place.compare_exchange_strong(empty, block_, std::memory_order_release)) return;
  }
  delete[] block_->rows;
  delete block_;
}

void ReleaseKeptCommandRows() noexcept {
  for (std::atomic<CommandRowsBlock*>& place : kept.places) {
    if (CommandRowsBlock* block = place.exchange(nullptr, std::memory_order_acquire)) {
      delete[] block->rows;
      delete block;
    }
  }
}

}  // namespace velmoor::raster
