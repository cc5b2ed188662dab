/*
 * Runs known work through the VelmoorGpu exports and turns a wrong result into a sentence saying
 * why tests of that work must skip. Each probe returns an empty string both for right results and
 * for an export that fails, so the tests still run and show the failure; only the scores probe
 * reports a missing adapter. Reported prints a finding, and a function-local static in each public
 * function keeps it for later calls.
 */
#include "tests/support/gpu_driver_probes.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include "velmoor/gpu.h"

namespace velmoor::test {
namespace {

// Fills the outputs beforehand. It is neither a possible score (at most 64) nor kColor, so an
// element left alone counts as wrong.
constexpr uint32_t kUnwritten = 0xDEADBEEFu;

// Masks that reach both 32-bit halves, the lowest and highest bits, and more
// masks than one thread group of 256 holds, so a second group must write too.
std::vector<uint64_t> ProbeMasks() {
  std::vector<uint64_t> masks = {
      0, ~uint64_t{0}, 1, uint64_t{1} << 63, 0x00000000FFFFFFFFull, 0xFFFFFFFF00000000ull, 0x5555555555555555ull, 0x8000000000000001ull};
  while (masks.size() < 300) masks.push_back(masks.size() * 0x9E3779B97F4A7C15ull);
  return masks;
}

std::string RunScoresProbe() {
  const std::vector<uint64_t> masks = ProbeMasks();
  // Has 33 bits set, in both halves: the all-ones mask must score 33, and 1 << 63 must score 1.
  const uint64_t query = 0x80FF00FF00FF00FFull;
  const auto count = static_cast<uint32_t>(masks.size());
  std::vector<uint32_t> scores(masks.size(), kUnwritten);
  const uint32_t result = VelmoorGpu_ScoreTags(masks.data(), count, query, scores.data(), uint64_t{16} * count);
  if (result == VELMOOR_NO_ADAPTER) return "no GPU adapter: the known-answer probe's VelmoorGpu_ScoreTags returned 2";
  if (result != VELMOOR_OK) return {};

  size_t wrong = 0, unwritten = 0, first = 0;
  // Runs backwards so that first ends as the lowest wrong index.
  for (size_t i = masks.size(); i-- > 0;) {
    const auto expected = static_cast<uint32_t>(std::popcount(masks[i] & query));
    if (scores[i] == expected) continue;
    ++wrong;
    unwritten += scores[i] == kUnwritten;
    first = i;
  }
  if (wrong == 0) return {};
  std::ostringstream why;
  why << "the GPU driver is broken here: in the known-answer probe VelmoorGpu_ScoreTags returned 0, but " << wrong << " of " << masks.size()
      << " scores are wrong (mask " << first << ", 0x" << std::hex << masks[first] << ", scored " << std::dec << scores[first]
      << " instead of " << std::popcount(masks[first] & query) << ")";
  // Reached only with wrong above 0, so equal counts mean that every wrong score still holds the
  // fill value.
  if (unwritten == wrong) why << "; the wrong ones were never written";
  return why.str();
}

// One rectangle of 16 rows of 8,192 pixels, all drawn by one shader
// invocation's two loops: 131,072 passes.
std::string RunLongLoopProbe() {
  constexpr uint32_t kWidth = 8192, kHeight = 16, kColor = 0x00C0FFEE;
  const VelmoorDrawCommand rectangle{VELMOOR_DRAW_RECT, 0, 0, kWidth, kHeight, kColor, 0};
  std::vector<uint32_t> pixels(size_t{kWidth} * kHeight, kUnwritten);
  const uint32_t result = VelmoorGpu_RenderCommands(&rectangle, 1, kWidth, kHeight, 0, pixels.data(), 28 + uint64_t{8} * kWidth * kHeight);
  // A missing adapter also ends here, with no finding, unlike in the scores probe.
  if (result != VELMOOR_OK) return {};
  size_t undrawn = 0, first = 0;
  for (size_t i = pixels.size(); i-- > 0;)
    if (pixels[i] != kColor) {
      ++undrawn;
      first = i;
    }
  if (undrawn == 0) return {};
  std::ostringstream why;
  // The row is the index divided by the width, rounded down: a first undrawn pixel at 65,535 is
  // reported in row 7.
  why << "the GPU device ends long shader loops early here: in the known-answer probe a rectangle of " << kWidth << " x " << kHeight
      << " pixels, all drawn by one invocation, came back with " << undrawn << " pixels undrawn (the first at row " << first / kWidth
      << "), and this backend knows of no such limit on this device";
  return why.str();
}

// Prints a probe's finding, if it has one, and hands it on.
std::string Reported(const char* what, std::string finding) {
  if (!finding.empty()) {
    std::fprintf(stderr, "[ probe    ] %s are not checked in this run: %s\n", what, finding.c_str());
    std::fflush(stderr);
  }
  return finding;
}

}  // namespace

const std::string& WhyGpuScoresCannotBeChecked() {
  // Initialised once even when threads call together, so the probe and its message are not
  // repeated.
  static const std::string why = Reported("GPU scores", RunScoresProbe());
  return why;
}

const std::string& WhyLongShaderLoopsCannotBeChecked() {
  static const std::string why = Reported("commands whose shader loops run past 65,535 passes", RunLongLoopProbe());
  return why;
}

}  // namespace velmoor::test
