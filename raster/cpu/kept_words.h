// Working storage of one call of the threaded renderer. Blocks are kept
// between calls for the next callers (as many as call at once, up to a
// few), so steady frames allocate nothing. They are not thread-local on
// purpose: on some Windows runtimes a thread-local object keeps the DLL
// loaded until its thread ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmoor::raster {

struct KeptWordsBlock;

class KeptWords {
 public:
  KeptWords() = default;
  KeptWords(const KeptWords&) = delete;
  KeptWords& operator=(const KeptWords&) = delete;
  ~KeptWords();  // gives the block back to the kept ones

  // Room for `count` words for as long as this object lives, or null when
  // there is no memory for it.
  uint32_t* Reserve(size_t count) noexcept;

 private:
  KeptWordsBlock* block_ = nullptr;
};

// Frees the kept blocks.
void ReleaseKeptWords() noexcept;

}  // namespace velmoor::raster
