// VelmoorGpu_RenderOperations through the library, as a host calls it.
// Checks and budget come before any GPU work, so these run with or without
// a device.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "velmoor/gpu.h"

namespace {

// Builds one call that would be accepted, changes one aspect of it per case, and compares the
// returned code. The starting call has a zero budget, so passing every check shows as
// VELMOOR_OVER_BUDGET and a failed check as VELMOOR_INVALID_ARGUMENT, which keeps the table
// independent of the machine's GPU. A last test gives the call exactly the budget it needs, so it
// gets past the budget check and its result depends on the device.
constexpr uint32_t kSentinel = 0xDEADBEEFu;
constexpr uint32_t kBackground = 0x203040u;

// Asks the library itself, so the expected result of a call that reaches the GPU follows the
// machine the test runs on.
bool GpuAvailable() {
  uint64_t memory = 0;
  return VelmoorGpu_Probe(&memory, nullptr, 0) == VELMOOR_OK;
}

// One call's arguments, starting from an accepted call: 100 stars among
// five caller rectangles on 64 x 64, with a zero budget so an accepted call
// stops at VELMOOR_OVER_BUDGET before any GPU work.
struct Call {
  std::vector<VelmoorOperation> ops{{VELMOOR_OP_STARFIELD, 100, 0, 0xFFFFFF, 0, 2}};
  std::vector<VelmoorDrawCommand> commands = std::vector<VelmoorDrawCommand>(5, {1, 3, 3, 4, 4, 0x00FF0000, 0});
  // Run passes null for a flagged pointer, while the vector behind it keeps its contents and can
  // still be compared afterwards.
  bool nullOperations = false, nullCommands = false, nullPixels = false;
  // Kept apart from the vectors' sizes so that a case can pass a count or dimension that doesn't
  // match them. Changing the width or height does not resize pixels.
  uint32_t operationCount = 1, commandCount = 5, width = 64, height = 64;
  uint64_t budget = 0;
  // The sentinel differs from kBackground, so even a plain clear of the surface would show up as a
  // change.
  std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 64, kSentinel);

  uint32_t Run() {
    return VelmoorGpu_RenderOperations(nullOperations ? nullptr : ops.data(), operationCount, nullCommands ? nullptr : commands.data(),
                                       commandCount, width, height, kBackground, nullPixels ? nullptr : pixels.data(), budget);
  }
  // Sets operationCount along with the list; a case that wants the two to disagree changes the
  // count afterwards.
  Call& Ops(std::vector<VelmoorOperation> o) {
    ops = std::move(o);
    operationCount = static_cast<uint32_t>(ops.size());
    return *this;
  }
  Call& Op(VelmoorOperation op) { return Ops({op}); }
  // With a null pointer the count needs no storage behind it, so cases can claim 999,999 commands
  // without allocating them.
  Call& NoCommands(uint32_t count) {
    nullCommands = true;
    commandCount = count;
    return *this;
  }
};

VelmoorOperation Stars(int32_t count, int32_t frame = 0, int32_t insertAt = 0) { return {1, count, frame, 0xFFFFFF, 0, insertAt}; }
VelmoorOperation Cubes(int32_t count, int32_t frame = 0) { return {4, count, frame, 0xFFFFFF, 0, 0}; }

TEST(RenderOperations, ChecksComeFirstAndLeaveThePixelsUntouched) {
  struct Case {
    const char* what;
    std::function<void(Call&)> change;
    uint32_t result;
  };
  // Being over budget is the accepted outcome here. The 16,384 x 16,384 case relies on it: pixels
  // holds only 64 x 64 values, so a budget that let that render run would need a larger buffer.
  const uint32_t accepted = VELMOOR_OVER_BUDGET, refused = VELMOOR_INVALID_ARGUMENT;
  // Limits are mostly tested as pairs, the last accepted value and the first refused one. Each
  // refused case should break one rule only: 1,025 single stars and five commands total 1,030, far
  // below the 1,000,000 limit, so the operation count alone decides. One cube with 999,988
  // commands makes exactly 1,000,000, as a cube counts as 12.
  const Case cases[] = {
      {"the accepted call", [](Call&) {}, accepted},
      {"null operations", [](Call& c) { c.nullOperations = true; }, refused},
      {"operationCount 0", [](Call& c) { c.operationCount = 0; }, refused},
      {"operationCount 1024", [](Call& c) { c.Ops(std::vector<VelmoorOperation>(1024, Stars(1))); }, accepted},
      {"operationCount 1025", [](Call& c) { c.Ops(std::vector<VelmoorOperation>(1025, Stars(1))); }, refused},
      {"width 0", [](Call& c) { c.width = 0; }, refused},
      {"height 0", [](Call& c) { c.height = 0; }, refused},
      {"width 16,385, refused by the render", [](Call& c) { c.width = 16385; }, refused},
      {"height 2^32 - 1", [](Call& c) { c.height = 0xFFFFFFFFu; }, refused},
      {"16,384 x 16,384", [](Call& c) { c.width = c.height = 16384; }, accepted},
      {"null pixels", [](Call& c) { c.nullPixels = true; }, refused},
      {"count 10,000", [](Call& c) { c.Op(Stars(10000)); }, accepted},
      {"count 10,001", [](Call& c) { c.Op(Stars(10001)); }, refused},
      {"count -1", [](Call& c) { c.Op(Stars(-1)); }, refused},
      {"256 cubes", [](Call& c) { c.Op(Cubes(256)); }, accepted},
      {"257 cubes", [](Call& c) { c.Op(Cubes(257)); }, refused},
      {"frame 1,000,000", [](Call& c) { c.Op(Stars(5, 1000000)); }, accepted},
      {"frame -1,000,000", [](Call& c) { c.Op(Cubes(5, -1000000)); }, accepted},
      {"frame 1,000,001", [](Call& c) { c.Op(Cubes(5, 1000001)); }, refused},
      {"frame -1,000,001", [](Call& c) { c.Op(Stars(5, -1000001)); }, refused},
      {"kind 0",
       [](Call& c) {
         c.Op({0, 1, 0, 0, 0, 0});
       },
       refused},
      {"kind 6",
       [](Call& c) {
         c.Op({6, 1, 0, 0, 0, 0});
       },
       refused},
      {"total 1,000,000", [](Call& c) { c.Op(Stars(1)).NoCommands(999999); }, accepted},
      {"total 1,000,001", [](Call& c) { c.Op(Stars(2)).NoCommands(999999); }, refused},
      {"a cube counts 12: 1,000,000", [](Call& c) { c.Op(Cubes(1)).NoCommands(999988); }, accepted},
      {"a cube counts 12: 1,000,001", [](Call& c) { c.Op(Cubes(1)).NoCommands(999989); }, refused},
      {"insertAt past the commands", [](Call& c) { c.Op(Stars(1, 0, 6)); }, refused},
      {"insertAt decreasing",
       [](Call& c) {
         c.Ops({Stars(1, 0, 3), Stars(1, 0, 1)});
       },
       refused},
      {"null commands, insertAt 5 of 5", [](Call& c) { c.Op(Stars(1, 0, 5)).NoCommands(5); }, accepted},
      {"null commands, insertAt 6 of 5", [](Call& c) { c.Op(Stars(1, 0, 6)).NoCommands(5); }, refused},
      {"nothing to draw", [](Call& c) { c.Op(Stars(0)).NoCommands(0); }, refused},
      {"nothing to draw, whatever the budget", [](Call& c) { c.Op(Cubes(0)).NoCommands(0).budget = ~uint64_t{0}; }, refused},
      // 105 commands and two 64 x 64 surfaces need 105 * 28 + 8 * 4096 bytes.
      {"one byte under the need", [](Call& c) { c.budget = 105 * 28 + 8 * 4096 - 1; }, accepted},
  };
  for (const Case& c : cases) {
    // A fresh call for each case, so no change carries over into the next.
    Call call;
    c.change(call);
    EXPECT_EQ(call.Run(), c.result) << c.what;
    EXPECT_EQ(call.pixels, std::vector<uint32_t>(64 * 64, kSentinel)) << c.what;
  }
}

TEST(RenderOperations, NullCommandsAcceptEveryInsertAtUpToTheirCount) {
  // The pairs run from 0 then 5 to 5 then 0. From 3 then 2 on, the second position is the lower
  // one, which is expected to pass with null commands, unlike the 3 then 1 refused above with
  // caller commands.
  for (int32_t at = 0; at <= 5; ++at) {
    Call call;
    call.Ops({Stars(3, 0, at), Stars(3, 1, 5 - at)}).NoCommands(5);
    EXPECT_EQ(call.Run(), VELMOOR_OVER_BUDGET) << "insertAt " << at << " then " << 5 - at;
  }
}

TEST(RenderOperations, ExactBudgetGoesOnToTheGpu) {
  Call call;
  // 100 stars and 5 commands take 105 * 28 = 2,940 bytes and the two surfaces 32,768, together
  // 35,708. One byte less is over budget in the table above, so the limit is inclusive.
  call.budget = 105 * 28 + 8 * 4096;
  // Without an adapter the render's bring-up fails.
  EXPECT_EQ(call.Run(), GpuAvailable() ? VELMOOR_OK : VELMOOR_GPU_FAILURE);
}

}  // namespace
