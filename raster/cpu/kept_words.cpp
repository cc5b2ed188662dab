/*
 * Hands out word arrays whose blocks pass from one KeptWords object to the next through shared
 * atomic places. A block is either in a place or owned by one object, so its fields can be plain.
 */
#include "raster/cpu/kept_words.h"

#include <atomic>
#include <new>

namespace velmoor::raster {

struct KeptWordsBlock {
  size_t capacity;
  uint32_t* words;
};

namespace {

// Blocks between calls: a call takes any one, and gives its block back to
// an empty place (or frees it when there is none).
constexpr size_t kKeptBlocks = 4;

struct KeptBlocks {
  std::atomic<KeptWordsBlock*> places[kKeptBlocks] = {};
  ~KeptBlocks() { ReleaseKeptWords(); }
};
KeptBlocks kept;

}  // namespace

uint32_t* KeptWords::Reserve(size_t count) noexcept {
  if (block_ == nullptr) {
    for (std::atomic<KeptWordsBlock*>& place : kept.places) {
      // Acquire pairs with the release in the destructor, so the new owner sees the capacity and
      // array the last owner stored.
      if ((block_ = place.exchange(nullptr, std::memory_order_acquire)) != nullptr) break;
    }
  }
  // Words keep what an earlier use left. A block of 100 serves a request for 60 unchanged; a
  // request for 200 replaces the array and ends earlier pointers into it.
  if (block_ != nullptr && block_->capacity >= count) return block_->words;
  auto* grown = new (std::nothrow) uint32_t[count];
  if (grown == nullptr) return nullptr;
  if (block_ == nullptr) {
    block_ = new (std::nothrow) KeptWordsBlock{0, nullptr};
    if (block_ == nullptr) {
      delete[] grown;
      return nullptr;
    }
  }
  delete[] block_->words;
  *block_ = {count, grown};
  return grown;
}

KeptWords::~KeptWords() {
  if (block_ == nullptr) return;
  for (std::atomic<KeptWordsBlock*>& place : kept.places) {
    KeptWordsBlock* empty = nullptr;
    if (place.compare_exchange_strong(empty, block_, std::memory_order_release)) return;
  }
  delete[] block_->words;
  delete block_;
}

// Blocks held by live objects are not touched, and their destructors can fill the places again
// afterwards.
void ReleaseKeptWords() noexcept {
  for (std::atomic<KeptWordsBlock*>& place : kept.places) {
    if (KeptWordsBlock* block = place.exchange(nullptr, std::memory_order_acquire)) {
      delete[] block->words;
      delete block;
    }
  }
}

}  // namespace velmoor::raster
