// The failure decisions of VelmoorGpu, proved through its exports on the
// fault-injecting device (gpu/context/fake_device_control.h), which executes
// frame plans and scoring on the CPU and fails on cue at any step. For every
// step: the export's result, nothing written to the host's buffers, every
// object released as the rules say (counted), and the next call starting
// clean with the right pixels or scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "gpu/context/fake_device_control.h"
#include "gpu/context/render_context.h"
#include "gpu/render/frame_plan.h"
#include "tests/gpu/gpu_test_support.h"
#include "tests/gpu/random_commands.h"
#include "tests/gpu/shader_reference.h"
#include "tests/gpu/tag_fixtures.h"
#include "velmoor/gpu.h"

namespace velmoor {
namespace {

using fake::FakeObject;
using fake::FakeStep;
using test::kSentinel;

// A surface of three bands of rows (64, 64, 22) whose clear runs in six
// slices: the fake's views hold 64 rows and its dispatches 4 groups (enough
// for the draw of the few commands here).
constexpr uint32_t kWidth = 40;
constexpr uint32_t kHeight = 150;
constexpr uint32_t kBackground = 0xFF203040u;
// A row is 40 pixels of 4 bytes, 160 bytes, so a view of 10,240 bytes holds 64 rows and the 150
// rows need three bands. The fault table relies on this: occurrence 3 of a submit or wait is the
// last band. Changing the width, height or limits moves those occurrences.
constexpr FrameLimits kSmallDevice{4, uint64_t{kWidth} * 4 * 64, {}};
// Far more than these small frames and mask lists need, so that a failure comes from the injected
// fault and not from the budget.
constexpr uint64_t kPlenty = uint64_t{1} << 30;

// Works only on buffers filled with kSentinel before the call: one changed element shows that the
// export wrote to the host's memory.
bool AllSentinel(const std::vector<uint32_t>& values) {
  return std::all_of(values.begin(), values.end(), [](uint32_t v) { return v == kSentinel; });
}

// Commands that never overlap, crossing the band edges, and one line far too
// long for the GPU (rows 140 and on are left to it), which the portable code
// draws on the CPU after the copy-out.
std::vector<VelmoorDrawCommand> FrameCommands() {
  // The generator is seeded anew on each call, so every test case gets the same frame and images
  // from separate renders can be compared.
  std::mt19937 rng(14);
  std::vector<VelmoorDrawCommand> commands = RandomSeparateCommands(rng, kWidth, 120, test::CommandSet::kAnyShape);
  // The line covers all 40 columns of row 145, which lies in the last band (rows 128 to 149) and
  // clear of the random commands, which are given a height of 120.
  commands.push_back(test::Line(-5000, 145, 5000, 145, 1, 0x00ABCDEFu));
  return commands;
}

// The counts agree with what the context holds: no object the context has
// lost track of, none it names that is gone.
void ExpectCountsMatchContext() {
  // The capacities stand for the buffers themselves: a context that gives up a buffer must also
  // set its capacity to 0, or the counts disagree here. One pixelCapacity covers both the pixel
  // and the readback buffer, so the two have to exist or be gone together.
  RenderContext& context = GetRenderContext();
  const int64_t device = context.device != nullptr ? 1 : 0;
  EXPECT_EQ(fake::LiveObjects(FakeObject::kRenderDevice), device);
  // Bring-up is all or nothing: with a device every step's object is alive, without one none is.
  EXPECT_EQ(fake::LiveObjects(FakeObject::kBringUpObject), device * fake::kRenderBringUpSteps);
  EXPECT_EQ(fake::LiveObjects(FakeObject::kCommandBuffer), context.commandCapacity > 0 ? 1 : 0);
  EXPECT_EQ(fake::LiveObjects(FakeObject::kPixelBuffer), context.pixelCapacity > 0 ? 1 : 0);
  EXPECT_EQ(fake::LiveObjects(FakeObject::kReadbackBuffer), context.pixelCapacity > 0 ? 1 : 0);
  // Scoring keeps nothing in the render context, so after a render no scorer object may be alive.
  EXPECT_EQ(fake::LiveObjects(FakeObject::kScorerObject), 0);
}

// Gives each test an empty render context on a freshly reset fake device, and afterwards checks
// that a trim leaves no object alive and that the backend's contract was kept throughout.
class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The render context outlives a single test, so whatever it still holds is given back before
    // the fake is reset under it.
    ASSERT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
    fake::ResetFakeDevice(kSmallDevice);
  }
  void TearDown() override {
    // The trim has to come before the count, since a context that rendered successfully rightly
    // keeps its device and buffers until then.
    EXPECT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
    EXPECT_EQ(fake::LiveObjects(), 0) << "objects left after a trim";
    EXPECT_EQ(fake::ContractBreaches(), 0u) << "the portable code called the backend outside its contract";
  }
};

// --- Render exports ---------------------------------------------------------

struct RenderExport {
  const char* name;
  // Both render exports are wrapped to this one signature, so that the same fault table and the
  // same test body serve each of them.
  uint32_t (*render)(const std::vector<VelmoorDrawCommand>& commands, uint32_t width, uint32_t height, std::vector<uint32_t>& pixels);
};

uint32_t RenderCommands(const std::vector<VelmoorDrawCommand>& commands, uint32_t width, uint32_t height, std::vector<uint32_t>& pixels) {
  // Refilling on every call wipes the pixels of an earlier render from the same vector, so a later
  // sentinel check speaks of this call alone.
  pixels.assign(size_t{width} * height, kSentinel);
  return VelmoorGpu_RenderCommands(commands.data(), static_cast<uint32_t>(commands.size()), width, height, kBackground, pixels.data(),
                                   kPlenty);
}

uint32_t RenderOperations(const std::vector<VelmoorDrawCommand>& commands, uint32_t width, uint32_t height, std::vector<uint32_t>& pixels) {
  pixels.assign(size_t{width} * height, kSentinel);
  // The operation is drawn in addition to the explicit commands, so this image differs from that
  // of RenderCommands. The fault test therefore compares each export with its own undisturbed
  // render.
  const VelmoorOperation operations[] = {{VELMOOR_OP_RECT_FIELD, 12, 3, 0x00FF8800u, 0x000088FFu, 0}};
  return VelmoorGpu_RenderOperations(operations, 1, commands.data(), static_cast<uint32_t>(commands.size()), width, height, kBackground,
                                     pixels.data(), kPlenty);
}

constexpr RenderExport kRenderExports[] = {{"RenderCommands", &RenderCommands}, {"RenderOperations", &RenderOperations}};

// What a failure leaves of the context.
enum class Leaves {
  kNothing,         // a bring-up that failed part-way: no device
  kDevice,          // a failure before submission: the device and what buffers it still has stay for the next render
  kNothingRelease,  // a failure after submission: the whole context released
};

struct RenderFault {
  const char* name;
  FakeStep step;
  // Counted from the moment the fault is armed, which is after the warm frame. For a render, kMap
  // 1 is the map of the command buffer and 2 that of the readback buffer; for kRecord, kSubmit and
  // kWait the number is the band, 1 to 3.
  uint32_t occurrence;
  bool warm;  // after a smaller frame, so the failing one grows buffers of a steady context
  Leaves leaves;
};

// Submission of the first band is the dividing line. A failure in recording band 1 keeps the
// device, because nothing has been submitted yet; the same failure in band 2 releases everything,
// because band 1 has already gone to the device. The rows for the last band also prove that two
// finished bands are not copied out when the third fails.
const RenderFault kRenderFaults[] = {
    {"Adapter", FakeStep::kAdapter, 1, false, Leaves::kNothing},
    {"BringUp1", FakeStep::kBringUp, 1, false, Leaves::kNothing},
    {"BringUp2", FakeStep::kBringUp, 2, false, Leaves::kNothing},
    {"BringUp3", FakeStep::kBringUp, 3, false, Leaves::kNothing},
    {"BringUp4", FakeStep::kBringUp, 4, false, Leaves::kNothing},
    {"BringUp5", FakeStep::kBringUp, 5, false, Leaves::kNothing},
    {"BringUp6", FakeStep::kBringUp, 6, false, Leaves::kNothing},
    {"CommandBuffer", FakeStep::kCommandBuffer, 1, false, Leaves::kDevice},
    {"CommandBufferGrowing", FakeStep::kCommandBuffer, 1, true, Leaves::kDevice},
    {"CommandMap", FakeStep::kMap, 1, false, Leaves::kDevice},
    {"PixelBuffer", FakeStep::kPixelBuffers, 1, false, Leaves::kDevice},
    {"PixelBufferGrowing", FakeStep::kPixelBuffers, 1, true, Leaves::kDevice},
    {"ReadbackBuffer", FakeStep::kPixelBuffers, 2, false, Leaves::kDevice},
    {"ReadbackMap", FakeStep::kMap, 2, false, Leaves::kDevice},
    {"ReadbackMapGrowing", FakeStep::kMap, 2, true, Leaves::kDevice},
    {"RecordFirstBand", FakeStep::kRecord, 1, false, Leaves::kDevice},
    {"RecordFirstBandSteady", FakeStep::kRecord, 1, true, Leaves::kDevice},
    {"RecordSecondBand", FakeStep::kRecord, 2, false, Leaves::kNothingRelease},
    {"SubmitFirstBand", FakeStep::kSubmit, 1, false, Leaves::kNothingRelease},
    {"SubmitLastBand", FakeStep::kSubmit, 3, false, Leaves::kNothingRelease},
    {"WaitFirstBand", FakeStep::kWait, 1, false, Leaves::kNothingRelease},
    {"WaitLastBand", FakeStep::kWait, 3, false, Leaves::kNothingRelease},
    {"WaitLastBandSteady", FakeStep::kWait, 3, true, Leaves::kNothingRelease},
    {"DeviceRemovedAfterFirstWait", FakeStep::kDeviceRemovedAfterWait, 1, false, Leaves::kNothingRelease},
    {"DeviceRemovedAfterLastWait", FakeStep::kDeviceRemovedAfterWait, 3, false, Leaves::kNothingRelease},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, failure messages would show the raw bytes of the struct, pointers included.
void PrintTo(const RenderExport& api, std::ostream* out) { *out << api.name; }
void PrintTo(const RenderFault& fault, std::ostream* out) { *out << fault.name; }

// Each parameter pairs an export with a fault: 2 exports times 25 faults make 50 tests.
class RenderFaultTest : public FaultTest, public ::testing::WithParamInterface<std::tuple<RenderExport, RenderFault>> {};

// Renders once undisturbed for the expected image, then again from an empty context with one fault
// armed, and checks the result, the host's pixels and the live objects. A third render without a
// fault must then give the expected image, on the kept device or on a new one.
TEST_P(RenderFaultTest, FailsWithNothingWrittenNothingLeakedAndTheNextRenderStartsClean) {
  const auto& [api, fault] = GetParam();
  const std::vector<VelmoorDrawCommand> commands = FrameCommands();
  std::vector<uint32_t> expected;
  ASSERT_EQ(api.render(commands, kWidth, kHeight, expected), VELMOOR_OK);
  // Without this trim the failing render would find the device and full-size buffers of the
  // reference render, and would never reach the bring-up and buffer steps.
  ASSERT_EQ(VelmoorGpu_TrimRenderContext(), VELMOOR_OK);
  fake::ResetFakeDevice(kSmallDevice);

  std::vector<uint32_t> pixels;
  // One command on 8 x 8 leaves a device with buffers for 64 pixels, so the 6,000 pixels of the
  // real frame force them to grow.
  if (fault.warm) ASSERT_EQ(api.render({test::Rect(1, 1, 2, 2, 0x123456u)}, 8, 8, pixels), VELMOOR_OK);
  // Armed only now, so that the warm frame can't use up the fault.
  fake::FailAt(fault.step, fault.occurrence);
  EXPECT_EQ(api.render(commands, kWidth, kHeight, pixels), VELMOOR_GPU_FAILURE);
  // Guards against a hollow pass: a fault still pending would mean that the failure came from
  // somewhere else.
  EXPECT_FALSE(fake::FaultPending()) << "the render never reached the failing step";
  EXPECT_TRUE(AllSentinel(pixels)) << "pixels written by a failed render";
  ExpectCountsMatchContext();
  const bool deviceKept = GetRenderContext().device != nullptr;
  // Only Leaves::kDevice keeps a device; the other two values both demand an empty context and
  // differ only in when the failure came.
  EXPECT_EQ(deviceKept, fault.leaves == Leaves::kDevice);
  if (!deviceKept) EXPECT_EQ(fake::LiveObjects(), 0);

  // Read after the failure, so the difference counts the devices of the next render alone: 0 when
  // the device was kept, 1 when it was released.
  const uint32_t devicesBefore = fake::CreatedObjects(FakeObject::kRenderDevice);
  EXPECT_EQ(api.render(commands, kWidth, kHeight, pixels), VELMOOR_OK);
  EXPECT_EQ(pixels, expected);
  EXPECT_EQ(fake::CreatedObjects(FakeObject::kRenderDevice), devicesBefore + (deviceKept ? 0 : 1))
      << (deviceKept ? "the kept device was not reused" : "the next render did not bring up a new device");
  ExpectCountsMatchContext();
}

// Builds names such as RenderCommands_BringUp1. GoogleTest accepts only letters, digits and
// underscores in them and wants them unique, which binds the name fields of both tables.
INSTANTIATE_TEST_SUITE_P(EveryStep, RenderFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kRenderExports), ::testing::ValuesIn(kRenderFaults)),
                         [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

// The fake executes the plan as recorded: a banded, sliced frame gives the
// pixels the shader's rules give for the whole surface.
TEST_F(FaultTest, BandedFrameOnTheFakeMatchesTheShaderRules) {
  // This plan isn't handed to the render. It is made from the same inputs to prove that the frame
  // really is split, so the image comparison can't pass on a frame of one band.
  FramePlan plan;
  const std::vector<VelmoorDrawCommand> commands = FrameCommands();
  ASSERT_TRUE(PlanFrame(kSmallDevice, kWidth, kHeight, static_cast<uint32_t>(commands.size()), kBackground, plan));
  ASSERT_EQ(plan.submissionCount, 3u);
  // An unsliced band would need two passes, one clear and one draw.
  ASSERT_GT(plan.submissions[0].passCount, 2u) << "the clear is not sliced";

  std::vector<uint32_t> pixels;
  ASSERT_EQ(RenderCommands(commands, kWidth, kHeight, pixels), VELMOOR_OK);
  // The reference draws the surface in one piece, so an error at a band edge, such as row 64 or
  // 128, shows as a difference. The long line of row 145 must match too.
  EXPECT_EQ(pixels, test::ShaderReferenceImage(commands, kWidth, kHeight, kBackground));
}

// --- Scoring exports --------------------------------------------------------

struct ScoreFault {
  const char* name;
  FakeStep step;
  uint32_t occurrence;
  // Scoring reports a missing adapter as VELMOOR_NO_ADAPTER, whereas the render exports are
  // expected to return VELMOOR_GPU_FAILURE for the same fault.
  uint32_t expected;
};

// There is no warm or leaves column because scoring keeps no context between calls: after each of
// these faults nothing may be alive. The occurrences follow the order in which the scorer takes
// its steps, so adding a buffer or a map in between shifts the rows after it.
const ScoreFault kScoreFaults[] = {
    {"Adapter", FakeStep::kAdapter, 1, VELMOOR_NO_ADAPTER},
    {"BringUp1", FakeStep::kBringUp, 1, VELMOOR_GPU_FAILURE},
    {"BringUp2", FakeStep::kBringUp, 2, VELMOOR_GPU_FAILURE},
    {"BringUp3", FakeStep::kBringUp, 3, VELMOOR_GPU_FAILURE},
    {"MaskBuffer", FakeStep::kScorerBuffers, 1, VELMOOR_GPU_FAILURE},
    {"ScoreBuffer", FakeStep::kScorerBuffers, 2, VELMOOR_GPU_FAILURE},
    {"ReadbackBuffer", FakeStep::kScorerBuffers, 3, VELMOOR_GPU_FAILURE},
    {"ConstantBuffer", FakeStep::kScorerBuffers, 4, VELMOOR_GPU_FAILURE},
    {"MaskMap", FakeStep::kMap, 1, VELMOOR_GPU_FAILURE},
    {"ReadbackMap", FakeStep::kMap, 2, VELMOOR_GPU_FAILURE},
    {"Record", FakeStep::kRecord, 1, VELMOOR_GPU_FAILURE},
    {"Submit", FakeStep::kSubmit, 1, VELMOOR_GPU_FAILURE},
    {"Wait", FakeStep::kWait, 1, VELMOOR_GPU_FAILURE},
    {"DeviceRemovedAfterWait", FakeStep::kDeviceRemovedAfterWait, 1, VELMOOR_GPU_FAILURE},
};

// Against kQuery these masks score 8, 4, 4, 0, 9 and 2. The query's bit 63 makes the upper half of
// a mask count, and the tie between records 1 and 2 makes a top three choose between them.
const std::vector<uint64_t> kMasks = {0xFFu, 0x0Fu, 0xF0F0u, 0u, ~uint64_t{0}, 0x8000000000000001u};
constexpr uint64_t kQuery = 0x80000000000000FFu;

void PrintTo(const ScoreFault& fault, std::ostream* out) { *out << fault.name; }

class ScoreTagsFaultTest : public FaultTest, public ::testing::WithParamInterface<ScoreFault> {};

TEST_P(ScoreTagsFaultTest, FailsWithNothingWrittenAndNothingLeft) {
  const ScoreFault& fault = GetParam();
  const auto count = static_cast<uint32_t>(kMasks.size());
  std::vector<uint32_t> scores(count, kSentinel);
  fake::FailAt(fault.step, fault.occurrence);
  EXPECT_EQ(VelmoorGpu_ScoreTags(kMasks.data(), count, kQuery, scores.data(), kPlenty), fault.expected);
  EXPECT_FALSE(fake::FaultPending()) << "the call never reached the failing step";
  EXPECT_TRUE(AllSentinel(scores)) << "scores written by a failed call";
  // Holds after the successful call below as well: a scoring call gives back its device and
  // buffers itself, with no trim needed.
  EXPECT_EQ(fake::LiveObjects(), 0);

  EXPECT_EQ(VelmoorGpu_ScoreTags(kMasks.data(), count, kQuery, scores.data(), kPlenty), VELMOOR_OK);
  EXPECT_EQ(scores, test::PopcountScores(kMasks, kQuery));
  EXPECT_EQ(fake::LiveObjects(), 0);
}

// Runs the scorer's fault table through the file-based search, so both exports have to reach the
// same steps in the same order.
class TopTagsFaultTest : public FaultTest, public ::testing::WithParamInterface<ScoreFault> {
 protected:
  test::FixtureFolder folder_{"fault_top_tags"};
};

TEST_P(TopTagsFaultTest, FailsWithNothingWrittenAndNothingLeft) {
  const ScoreFault& fault = GetParam();
  // The index file holds the same masks, so the expected result can be computed from kMasks
  // directly.
  const auto path = test::ToExportPath(folder_.Write("index.vmgi", test::TagIndexBytes(kMasks)));
  constexpr uint32_t k = 3;
  std::vector<uint32_t> indices(k, kSentinel), scores(k, kSentinel);
  // Starts nonzero so that the 0 expected after the failure proves the export wrote it. The count
  // is reset on failure, while the two result arrays must stay untouched.
  uint32_t count = kSentinel;
  fake::FailAt(fault.step, fault.occurrence);
  EXPECT_EQ(VelmoorGpu_TopTags(path.c_str(), kQuery, k, indices.data(), scores.data(), &count, kPlenty), fault.expected);
  EXPECT_FALSE(fake::FaultPending()) << "the search never reached the failing step";
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(AllSentinel(indices) && AllSentinel(scores)) << "results written by a failed search";
  EXPECT_EQ(fake::LiveObjects(), 0);

  ASSERT_EQ(VelmoorGpu_TopTags(path.c_str(), kQuery, k, indices.data(), scores.data(), &count, kPlenty), VELMOOR_OK);
  // The reference ranks popcounts computed on the CPU, and it also decides which of the tied
  // records 1 and 2 takes the third place.
  const std::vector<test::ScoredRecord> expected = test::InsertionTopK(test::PopcountScores(kMasks, kQuery), k);
  ASSERT_EQ(count, expected.size());
  for (uint32_t r = 0; r < count; ++r) EXPECT_EQ((test::ScoredRecord{indices[r], scores[r]}), expected[r]);
}

// A generic lambda, because the two suites pass it different parameter info objects.
const auto kScoreFaultName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(EveryStep, ScoreTagsFaultTest, ::testing::ValuesIn(kScoreFaults), kScoreFaultName);
INSTANTIATE_TEST_SUITE_P(EveryStep, TopTagsFaultTest, ::testing::ValuesIn(kScoreFaults), kScoreFaultName);

// --- Probe ------------------------------------------------------------------

TEST_F(FaultTest, ProbeWithoutAdapterReportsNoneAndTheNextProbeFindsIt) {
  // Memory and name start nonzero, so the zeros expected after the failure show that a failing
  // probe clears its outputs instead of leaving them alone.
  uint64_t memory = kSentinel;
  VelmoorChar16 name[8] = {0x5A, 0x5A};
  fake::FailAt(FakeStep::kAdapter);
  EXPECT_EQ(VelmoorGpu_Probe(&memory, name, 8), VELMOOR_NO_ADAPTER);
  EXPECT_EQ(memory, 0u);
  EXPECT_EQ(name[0], 0);

  // The fault fires once and is then spent, so this probe finds the adapter with no reset in
  // between.
  EXPECT_EQ(VelmoorGpu_Probe(&memory, name, 8), VELMOOR_OK);
  EXPECT_GT(memory, 0u);
  std::u16string got;
  // Stops at the terminator or after eight units. Fault-i is seven characters, so a missing zero
  // in name[7] would add an eighth and fail the comparison.
  for (size_t i = 0; i < 8 && name[i] != 0; ++i) got += static_cast<char16_t>(name[i]);
  EXPECT_EQ(got, u"Fault-i");
  EXPECT_EQ(fake::LiveObjects(), 0);
}

}  // namespace
}  // namespace velmoor
