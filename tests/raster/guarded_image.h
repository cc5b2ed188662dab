// A pixel buffer for tests, framed by guard words so that any write outside
// the width x height pixels shows up, and filled with a sentinel whose top
// byte is set so untouched pixels are told apart from written ones.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmoor::test {

inline constexpr uint32_t kSentinel = 0xDEADBEEFu;
inline constexpr uint32_t kGuardWord = 0xA5C3A5C3u;

class GuardedImage {
 public:
  GuardedImage(int32_t width, int32_t height, uint32_t fill = kSentinel)
      : width_(width), height_(height), words_(Count() + 2 * kGuardWords, kGuardWord) {
    std::fill_n(words_.begin() + kGuardWords, Count(), fill);
  }

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t* data() { return words_.data() + kGuardWords; }
  const uint32_t* data() const { return words_.data() + kGuardWords; }
  uint32_t& at(int32_t x, int32_t y) { return data()[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]; }
  uint32_t at(int32_t x, int32_t y) const { return data()[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]; }
  std::vector<uint32_t> Pixels() const { return {data(), data() + Count()}; }

  bool GuardsIntact() const {
    return std::all_of(words_.begin(), words_.begin() + kGuardWords, [](uint32_t w) { return w == kGuardWord; }) &&
           std::all_of(words_.end() - kGuardWords, words_.end(), [](uint32_t w) { return w == kGuardWord; });
  }
  bool AllEqual(uint32_t value) const {
    return std::all_of(data(), data() + Count(), [value](uint32_t p) { return p == value; });
  }

  // Sets [x, x + w) x [y, y + h) to `color`, clipped: a test's own painter
  // for expected pictures.
  void Paint(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t color) {
    for (int64_t yy = std::max<int64_t>(y, 0); yy < std::min<int64_t>(y + h, height_); ++yy) {
      for (int64_t xx = std::max<int64_t>(x, 0); xx < std::min<int64_t>(x + w, width_); ++xx) {
        at(static_cast<int32_t>(xx), static_cast<int32_t>(yy)) = color;
      }
    }
  }

 private:
  static constexpr size_t kGuardWords = 64;
  size_t Count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

  int32_t width_, height_;
  std::vector<uint32_t> words_;
};

}  // namespace velmoor::test
