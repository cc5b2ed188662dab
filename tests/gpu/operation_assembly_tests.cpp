// Assembling the array VelmoorGpu_RenderOperations renders: the limits,
// merging by insertAt, the per-thread storage and its growth.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "gpu/operations/assemble_commands.h"
#include "gpu/operations/thread_commands.h"
#include "tests/support/allocation_counter.h"
#include "velmoor/gpu.h"

namespace {

using velmoor::AssembleCommands;
using velmoor::DrawCommand;
using velmoor::Operation;

constexpr uint32_t kOk = VELMOOR_OK, kRefused = VELMOOR_INVALID_ARGUMENT;

// Caller command i is a disc of colour 0xC0 + i; the operations P, Q and R
// each draw in their own colour, so the assembled array can be read back
// as a sequence of names.
std::vector<DrawCommand> CallerCommands(int32_t n) {
  std::vector<DrawCommand> commands;
  for (int32_t i = 0; i < n; ++i) commands.push_back({2, 10 * i, 5, 4, 0, 0xC0u + static_cast<uint32_t>(i), 0});
  return commands;
}
// The fields are kind, count, frame, colorA, colorB and insertAt. The expansion masks off the top
// byte of 0xFF000050, so Names looks for 0x50.
constexpr Operation kP{3, 2, 0, 0xFF000050u, 0, 0};  // two swarm squares
constexpr Operation kQ{1, 3, 7, 0xFF000051u, 0, 0};  // three stars
// Kind 5 draws with colorA and colorB by turns, so the two are the same here and R keeps its name
// whichever is used.
constexpr Operation kR{5, 1, 2, 0xFF000052u, 0xFF000052u, 0};

// Tells a caller's command from an expanded one by its kind: P, Q and R expand to rectangles, so a
// disc must be the caller's, and its colour less 0xC0 is its index. A new operation that expands
// to discs would be misread. A colour that matches nothing shows as '?'.
std::string Names(const std::vector<DrawCommand>& assembled) {
  std::string names;
  for (const DrawCommand& c : assembled) {
    if (!names.empty()) names += ' ';
    if (c.kind == 2)
      names += "c" + std::to_string(c.color - 0xC0u);
    else if (c.color == 0x50u)
      names += 'P';
    else if (c.color == 0x51u)
      names += 'Q';
    else if (c.color == 0x52u)
      names += 'R';
    else
      names += '?';
  }
  return names;
}

TEST(AssembleCommands, MergesOperationsAmongTheCallersCommandsByInsertAt) {
  struct Case {
    const char* what;
    bool nullCommands;
    std::vector<int32_t> insertAt;  // of P, Q, R in turn
    uint32_t result;
    const char* names;
  };
  // commandCount stays 5 in each row, with or without commands. With {1, 3, 4}, c0 goes first,
  // then P's two squares, c1 and c2, Q's three stars, c3, R, and c4 is left for the end. {3, 1} is
  // refused because c0 to c2 are already placed when Q asks to stand before c1.
  const Case cases[] = {
      {"two at the same place", false, {2, 2}, kOk, "c0 c1 P P Q Q Q c2 c3 c4"},
      {"before everything", false, {0, 0}, kOk, "P P Q Q Q c0 c1 c2 c3 c4"},
      {"after everything", false, {5, 5, 5}, kOk, "c0 c1 c2 c3 c4 P P Q Q Q R"},
      {"spread out", false, {1, 3, 4}, kOk, "c0 P P c1 c2 Q Q Q c3 R c4"},
      {"decreasing", false, {3, 1}, kRefused, nullptr},
      {"past the caller's commands", false, {6}, kRefused, nullptr},
      {"negative", false, {-1}, kRefused, nullptr},
      {"INT_MIN", false, {std::numeric_limits<int32_t>::min()}, kRefused, nullptr},
      // Without commands nothing is consumed: only 0..commandCount is asked.
      {"no commands, any order", true, {5, 0, 3}, kOk, "P P Q Q Q R"},
      {"no commands, past commandCount", true, {2, 6}, kRefused, nullptr},
  };
  const std::vector<DrawCommand> caller = CallerCommands(5);
  for (const Case& c : cases) {
    std::vector<Operation> ops;
    const Operation named[] = {kP, kQ, kR};
    for (size_t i = 0; i < c.insertAt.size(); ++i) {
      ops.push_back(named[i]);
      ops.back().insertAt = c.insertAt[i];
    }
    std::vector<DrawCommand> out;
    const uint32_t result =
        AssembleCommands(out, ops.data(), static_cast<uint32_t>(ops.size()), c.nullCommands ? nullptr : caller.data(), 5, 100, 100);
    EXPECT_EQ(result, c.result) << c.what;
    if (c.names != nullptr) EXPECT_EQ(Names(out), c.names) << c.what;
  }
}

TEST(AssembleCommands, CopiesCallerCommandsUnchangedAndMasksOperationColours) {
  std::vector<DrawCommand> caller{{7, -5, 6, 7, 8, 0xFFABCDEFu, -3}, {3, 1, 2, 3, 4, 0x80000001u, 9}};
  // The result is caller command 0, 50 particles, 3 cubes of 12 lines, caller command 1 and 50
  // rectangles: 138 in all, with caller command 1 at index 1 + 50 + 36 = 87.
  const Operation ops[] = {{2, 50, 3, 0xFF112233u, 0xEE445566u, 1}, {4, 3, 9, 0xDD778899u, 0, 1}, {5, 50, 4, 0xCC010203u, 0x99040506u, 2}};
  std::vector<DrawCommand> out;
  ASSERT_EQ(AssembleCommands(out, ops, 3, caller.data(), 2, 320, 200), kOk);
  ASSERT_EQ(out.size(), 2u + 50 + 36 + 50);
  EXPECT_EQ(std::memcmp(&out.front(), &caller[0], sizeof(DrawCommand)), 0) << "even an unknown kind passes through";
  EXPECT_EQ(std::memcmp(&out[1 + 50 + 36], &caller[1], sizeof(DrawCommand)), 0);
  for (size_t i = 1; i < out.size(); ++i) {
    // The caller's command keeps its top byte, so it is left out of the mask check.
    if (i == 1 + 50 + 36) continue;
    const uint32_t color = out[i].color;
    EXPECT_TRUE(color == 0x112233u || color == 0x445566u || color == 0x778899u || color == 0x010203u || color == 0x040506u)
        << "command " << i << " colour " << std::hex << color;
  }
}

// commandCount counts toward the 1,000,000 limit even without commands, and
// a cube counts 12.
TEST(AssembleCommands, HoldsTheTotalToOneMillionCommands) {
  struct Case {
    const char* what;
    uint32_t commandCount;
    std::vector<Operation> ops;
    uint32_t result;
  };
  const auto repeat = [](Operation op, size_t n) { return std::vector<Operation>(n, op); };
  std::vector<Operation> hundredFull = repeat({1, 10000, 0, 1, 0, 0}, 100);
  std::vector<Operation> hundredFullAndOne = hundredFull;
  hundredFullAndOne.push_back({3, 1, 0, 1, 0, 0});
  // The pairs stand on either side of the limit: 999,988 + 12 is exactly 1,000,000 and passes,
  // 999,989 + 12 is one over. 325 x 256 cubes make 998,400 lines, which leaves room for 1,600. The
  // last row sums to about 2.2 million million, more than 32 bits hold.
  const Case cases[] = {
      {"999,999 + 1 star", 999999, {{1, 1, 0, 1, 0, 0}}, kOk},
      {"999,999 + 2 stars", 999999, {{1, 2, 0, 1, 0, 0}}, kRefused},
      {"999,988 + 1 cube", 999988, {{4, 1, 0, 1, 0, 0}}, kOk},
      {"999,989 + 1 cube", 999989, {{4, 1, 0, 1, 0, 0}}, kRefused},
      {"1,600 + 325 x 256 cubes", 1600, repeat({4, 256, 0, 1, 0, 0}, 325), kOk},
      {"1,601 + 325 x 256 cubes", 1601, repeat({4, 256, 0, 1, 0, 0}, 325), kRefused},
      {"100 x 10,000 items", 0, hundredFull, kOk},
      {"100 x 10,000 items + 1", 0, hundredFullAndOne, kRefused},
      {"1,000,001 caller commands", 1000001, {{1, 0, 0, 1, 0, 0}}, kRefused},
      {"2^32 - 1 caller commands", 0xFFFFFFFFu, {{1, 0, 0, 1, 0, 0}}, kRefused},
      {"counts near INT_MAX", 0, repeat({5, std::numeric_limits<int32_t>::max(), 0, 1, 0, 0}, 1024), kRefused},
  };
  for (const Case& c : cases) {
    std::vector<DrawCommand> out;
    const uint32_t result = AssembleCommands(out, c.ops.data(), static_cast<uint32_t>(c.ops.size()), nullptr, c.commandCount, 64, 64);
    EXPECT_EQ(result, c.result) << c.what;
    if (result == kRefused) EXPECT_TRUE(out.empty()) << c.what << ": refused before any expansion";
  }
}

TEST(AssembleCommands, CountsANegativeCountAsZeroAndThenRefusesItsOperation) {
  // The -7 adds nothing to the total, so the total check passes and the refusal comes during
  // expansion, after the first ten commands are in place. A refused call can therefore leave a
  // partly filled array, unlike one over the total limit, and callers must go by the result.
  const Operation ops[] = {{1, 10, 0, 1, 0, 0}, {2, -7, 0, 1, 0, 0}, {1, 5, 0, 1, 0, 0}};
  std::vector<DrawCommand> out;
  EXPECT_EQ(AssembleCommands(out, ops, 3, nullptr, 0, 64, 64), kRefused);
  EXPECT_EQ(out.capacity(), 15u) << "reserved for 10 + 0 + 5";
  EXPECT_EQ(out.size(), 10u) << "the operation before the refused one was expanded";
}

TEST(AssembleCommands, ReservesExactlyTheTotalOnceAndKeepsTheStorage) {
  const std::vector<DrawCommand> caller = CallerCommands(40);
  // 40 caller commands + 300 stars + 10 x 12 cube lines + 40 rectangles = 500. An exact capacity
  // shows one reserve of the total and no growth while appending.
  const Operation ops[] = {{1, 300, 0, 1, 0, 10}, {4, 10, 0, 1, 0, 20}, {5, 40, 0, 1, 2, 40}};
  std::vector<DrawCommand> out;
  ASSERT_EQ(AssembleCommands(out, ops, 3, caller.data(), 40, 640, 480), kOk);
  EXPECT_EQ(out.size(), 500u);
  EXPECT_EQ(out.capacity(), 500u);
  const DrawCommand* storage = out.data();

  // 20 + 300 + 120 = 440, which fits in the 500 already held.
  ASSERT_EQ(AssembleCommands(out, ops, 2, caller.data(), 20, 640, 480), kOk);
  EXPECT_EQ(out.size(), 440u);
  EXPECT_EQ(out.capacity(), 500u);
  EXPECT_EQ(out.data(), storage) << "a smaller call reuses the storage";

  const Operation more[] = {{1, 1000, 0, 1, 0, 0}};
  ASSERT_EQ(AssembleCommands(out, more, 1, nullptr, 1, 640, 480), kOk);
  EXPECT_EQ(out.size(), 1000u);
  EXPECT_EQ(out.capacity(), 1001u) << "the total counts commandCount, even without commands";
}

// 1024 operations of every kind among 100 caller commands.
struct SteadyFrame {
  std::vector<Operation> ops;
  std::vector<DrawCommand> caller = CallerCommands(100);
  SteadyFrame() {
    // Kinds 1 to 5 come in turn, and insertAt = i / 11 rises from 0 to 93 without decreasing, as
    // the merge demands. Kind 4 gets 20 cubes (240 lines) and the others 200 items; with the
    // caller's 100 that makes 213,100 commands, under the limit.
    for (int32_t i = 0; i < 1024; ++i) ops.push_back({i % 5 + 1, i % 5 == 3 ? 20 : 200, i, 0x123456u, 0x654321u, i / 11});
  }
  uint32_t Render(uint32_t* pixels, uint64_t budget) const {
    return VelmoorGpu_RenderOperations(ops.data(), 1024, caller.data(), 100, 320, 240, 0, pixels, budget);
  }
};

TEST(ThreadCommands, ATrimBetweenCallsChangesNothing) {
  const SteadyFrame frame;
  // The reference is used again after the trim, so the trim must free the vector's storage and
  // leave the vector itself in place.
  std::vector<DrawCommand>& commands = velmoor::ThreadCommands();
  ASSERT_EQ(AssembleCommands(commands, frame.ops.data(), 1024, frame.caller.data(), 100, 320, 240), kOk);
  const std::vector<DrawCommand> before = commands;
  ASSERT_EQ(VelmoorGpu_TrimRenderContext(), kOk);
  EXPECT_EQ(velmoor::ThreadCommands().capacity(), 0u) << "a trim frees this thread's storage";
  ASSERT_EQ(AssembleCommands(commands, frame.ops.data(), 1024, frame.caller.data(), 100, 320, 240), kOk);
  ASSERT_EQ(commands.size(), before.size());
  EXPECT_EQ(std::memcmp(commands.data(), before.data(), before.size() * sizeof(DrawCommand)), 0);
}

TEST(ThreadCommands, EachThreadAssemblesIntoItsOwnArray) {
  std::vector<std::thread> threads;
  std::vector<std::string> names(4);
  for (int32_t t = 0; t < 4; ++t) {
    // Each thread writes its own element of `names`, which was sized beforehand, and the main
    // thread reads them after the joins, so no lock is needed.
    threads.emplace_back([t, &names] {
      const std::vector<DrawCommand> caller = CallerCommands(3);
      Operation op = t % 2 == 0 ? kP : kQ;
      op.insertAt = t % 4;
      for (int round = 0; round < 200; ++round) {
        // An early return leaves this thread's name empty, so the comparison on the main thread
        // fails.
        if (AssembleCommands(velmoor::ThreadCommands(), &op, 1, caller.data(), 3, 64, 64) != kOk) return;
      }
      names[static_cast<size_t>(t)] = Names(velmoor::ThreadCommands());
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(names[0], "P P c0 c1 c2");
  EXPECT_EQ(names[1], "c0 Q Q Q c1 c2");
  EXPECT_EQ(names[2], "c0 c1 P P c2");
  EXPECT_EQ(names[3], "c0 c1 c2 Q Q Q");
}

// The assembly is what must not allocate in a steady frame; a zero budget
// stops the call right after it (VELMOOR_OVER_BUDGET), so this holds with or without
// a GPU. The whole render is measured with the rendering tests.
TEST(ThreadCommands, ASteadyAssemblyAllocatesNothing) {
  const SteadyFrame frame;
  std::vector<uint32_t> pixels(320 * 240);
  // The first call may grow the thread's storage. The scope is opened after it, so what is counted
  // is a repeat of the same size.
  ASSERT_EQ(frame.Render(pixels.data(), 0), VELMOOR_OVER_BUDGET);
  velmoor::test::AllocationScope scope;
  ASSERT_EQ(frame.Render(pixels.data(), 0), VELMOOR_OVER_BUDGET);
  EXPECT_EQ(scope.Count(), 0u);
}

TEST(ThreadCommands, AFailureToGrowGives4AndLeavesThePixels) {
  // Without the trim, storage left by an earlier test on this thread could be big enough, and
  // nothing would need to grow.
  ASSERT_EQ(VelmoorGpu_TrimRenderContext(), kOk);
  const Operation op{1, 10, 0, 0xFFFFFFu, 0, 0};
  std::vector<uint32_t> pixels(64 * 64, 0xDEADBEEFu);
  {
    // Closed before the pixel check, which builds a vector of its own.
    velmoor::test::AllocationFailureScope outOfMemory;
    // 10 + 999,990 is exactly 1,000,000 and the budget is 1 GiB, so neither limit refuses the call
    // and it gets as far as growing the array.
    EXPECT_EQ(VelmoorGpu_RenderOperations(&op, 1, nullptr, 999990, 64, 64, 0, pixels.data(), 1u << 30), VELMOOR_GPU_FAILURE);
  }
  EXPECT_EQ(pixels, std::vector<uint32_t>(64 * 64, 0xDEADBEEFu));
  EXPECT_EQ(velmoor::ThreadCommands().size(), 0u);
}

}  // namespace
