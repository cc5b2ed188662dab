// The process-wide render context's life (trim, rebuild) and the adapter
// probe. The trim test comes first so that it runs before any render of this
// process.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/shader_reference.h"
#include "velmoor/gpu.h"

namespace velmoor::test {
namespace {

// Fills name buffers before a probe, so a unit the call wrote can be told from one it left alone.
// It must stay nonzero, because FullAdapterName takes the first 0 as the end of the name.
constexpr VelmoorChar16 kNameSentinel = 0x7777;

TEST(GpuContext, TrimBeforeAnyRenderAndTwiceInARow) {
  EXPECT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
  EXPECT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
}

// Each pass ends with a trim, so the second and later renders start from a trimmed context: once
// at the same size (16), then larger (40), then smaller (8).
TEST(GpuContext, RenderAfterTrimBuildsTheContextAgain) {
  const std::vector<VelmoorDrawCommand> commands{Rect(2, 2, 5, 3, 0x00FF00), Disc(10, 1, 5, 0xFF0000)};
  for (const uint32_t size : {16u, 16u, 40u, 8u}) {
    std::vector<uint32_t> pixels;
    ASSERT_EQ(RenderOnGpu(commands, size, size, 0x202020, pixels), VELMOOR_OK) << size;
    EXPECT_TRUE(SameImage(pixels, ShaderReferenceImage(commands, size, size, 0x202020), size)) << size;
    EXPECT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
  }
  // The last pass has already trimmed, so this call covers a trim with no render since the one
  // before.
  EXPECT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
}

// Returns the name without its terminator. If no 0 is found, all 256 units stay.
std::vector<VelmoorChar16> FullAdapterName() {
  std::vector<VelmoorChar16> name(256, kNameSentinel);
  uint64_t memory = 0;
  EXPECT_EQ(VelmoorGpu_Probe(&memory, name.data(), static_cast<uint32_t>(name.size())), VELMOOR_OK);
  name.resize(std::find(name.begin(), name.end(), VelmoorChar16{0}) - name.begin());
  return name;
}

TEST(GpuProbe, ReportsTheAdapterWithItsNameTerminatedAndTruncated) {
  const std::vector<VelmoorChar16> full = FullAdapterName();
  ASSERT_GE(full.size(), 2u) << "the adapter has a name of at least two code units";
  uint64_t fullMemory = 0;
  ASSERT_EQ(VelmoorGpu_Probe(&fullMemory, nullptr, 0), VELMOOR_OK);

  struct Case {
    const char* what;
    bool nullName;
    uint32_t capacity;
    size_t unitsWritten;  // name code units before the terminator; capacity 0 writes nothing at all
  };
  // Capacity counts the terminator: for a name of 5 units, capacity 5 expects 4 units and a 0,
  // capacity 6 all 5 and a 0.
  const Case cases[] = {
      {"null name, capacity 10", true, 10, 0},
      {"capacity 0", false, 0, 0},
      {"capacity 1", false, 1, 0},
      {"one shorter than the name", false, static_cast<uint32_t>(full.size()), full.size() - 1},
      {"two code units", false, 3, 2},
      {"exactly the name and terminator", false, static_cast<uint32_t>(full.size() + 1), full.size()},
  };
  for (const Case& c : cases) {
    // The largest capacity used with this buffer is full.size() + 1, which leaves 7 sentinel units
    // behind it to expose an overrun.
    std::vector<VelmoorChar16> name(full.size() + 8, kNameSentinel);
    uint64_t memory = 12345;
    ASSERT_EQ(VelmoorGpu_Probe(&memory, c.nullName ? nullptr : name.data(), c.capacity), VELMOOR_OK) << c.what;
    EXPECT_EQ(memory, fullMemory) << c.what;
    // Starting from sentinels makes the comparison cover the units after the terminator too, which
    // must be untouched.
    std::vector<VelmoorChar16> expected(name.size(), kNameSentinel);
    if (!c.nullName && c.capacity > 0) {
      std::copy_n(full.begin(), c.unitsWritten, expected.begin());
      expected[c.unitsWritten] = 0;
    }
    EXPECT_EQ(name, expected) << c.what;
  }
}

// The name buffer is valid here, so the null memory pointer alone must cause the refusal, before
// any name unit is written.
TEST(GpuProbe, NullMemoryOutputIsRefusedWritingNothing) {
  std::vector<VelmoorChar16> name(8, kNameSentinel);
  EXPECT_EQ(VelmoorGpu_Probe(nullptr, name.data(), 8), VELMOOR_INVALID_ARGUMENT);
  EXPECT_EQ(name, std::vector<VelmoorChar16>(8, kNameSentinel));
}

}  // namespace
}  // namespace velmoor::test
