/*
 * Turns a surface size and a device's limits into the passes a backend records, without touching
 * the device. Planning cuts the clear into slices and the draw into bands, one submission per
 * band, and appends their passes to one shared array in the order they run. The upload step then
 * rewrites the commands for a later band, relying on the plan's band tops and on withheld commands
 * filled in after planning.
 */
#include "gpu/render/frame_plan.h"

namespace velmoor {
namespace {

void AddPass(FramePlan& plan, FrameSubmission& submission, FramePassKind kind, uint64_t viewFirstByte, uint64_t viewBytes,
             const FrameConstants& constants, uint32_t groupCount) {
  // A submission's first pass has no predecessor even when the plan already holds passes, because
  // bindings do not survive the command list reset between submissions.
  const FramePass* previous = submission.passCount == 0 ? nullptr : &plan.passes[plan.passCount - 1];
  const bool newBinding = previous == nullptr || previous->viewFirstByte != viewFirstByte || previous->viewBytes != viewBytes ||
                          !(previous->constants == constants);
  plan.passes[plan.passCount++] = {kind, viewFirstByte, viewBytes, constants, groupCount, newBinding};
  ++submission.passCount;
}

}  // namespace

bool PlanFrame(const FrameLimits& limits, uint32_t width, uint32_t height, uint32_t commandCount, uint32_t background, FramePlan& plan) {
  const uint64_t pixelCount = uint64_t{width} * height;
  const uint64_t rowBytes = uint64_t{width} * 4;
  const BandPlan bands = PlanBands(width, height, limits.viewBytes);
  // A clear slice is a view of its own, so it also stays within the view.
  const uint64_t groupsInView = limits.viewBytes / 4 / kClearGroupSize;
  // The minimum is taken in 64 bits, since an unlimited view gives a group count too large for 32.
  const auto groupsPerSlice = static_cast<uint32_t>(std::min<uint64_t>(limits.groupsPerDispatch, groupsInView));
  const DispatchSlices slices = PlanDispatchSlices(pixelCount, kClearGroupSize, groupsPerSlice);
  // An empty surface yields no slices and is refused here, before anything in the plan is written.
  if (bands.count == 0 || bands.count > kMaxFrameBands || slices.count == 0 || slices.count > kMaxFrameClearSlices) return false;

  plan.rule = {width, height, limits.loopLimit, bands, limits.workPerThread};
  plan.surfaceBytes = pixelCount * 4;
  plan.commandCount = commandCount;
  plan.submissionCount = bands.count;
  plan.passCount = 0;
  plan.withheld = {};
  const uint32_t drawGroups = (commandCount + kDrawGroupSize - 1) / kDrawGroupSize;
  for (uint32_t band = 0; band < bands.count; ++band) {
    const uint32_t top = band * bands.rowsPerBand;
    // The last band may be shorter: with height 1000 and 300 rows per band, top 900 leaves 100
    // rows.
    const uint32_t rows = std::min(bands.rowsPerBand, height - top);
    FrameSubmission& submission = plan.submissions[band];
    submission = {plan.passCount, 0, top, rows};
    if (band == 0) {
      if (slices.count == 1) {
        // Keeping the real width and height lets a single-band draw match this view and constants,
        // so it needs no new binding.
        AddPass(plan, submission, FramePassKind::kClear, 0, plan.surfaceBytes, {width, height, commandCount, background},
                static_cast<uint32_t>((pixelCount + kClearGroupSize - 1) / kClearGroupSize));
      } else {
        // Each slice is described to the shader as a surface of its pixels x 1.
        for (uint32_t index = 0; index < slices.count; ++index) {
          const DispatchSlice slice = slices.At(index);
          AddPass(plan, submission, FramePassKind::kClear, slice.first * 4, uint64_t{slice.count} * 4,
                  {slice.count, 1, commandCount, background}, slice.groups);
        }
      }
    }
    // The view starts at the band's top row, so shader row 0 is surface row `top`.
    AddPass(plan, submission, FramePassKind::kDraw, rowBytes * top, rowBytes * rows, {width, rows, commandCount, background}, drawGroups);
  }
  return true;
}

void UploadBandCommands(const FramePlan& plan, uint32_t index, const DrawCommand* commands, DrawCommand* uploaded) {
  // Moves start from the original commands, so offsets do not add up across bands.
  const uint32_t top = plan.submissions[index].bandTop;
  // A command that cannot move is withheld, so what it leaves in its slot is set to kind 0 below.
  for (uint32_t i = 0; i < plan.commandCount; ++i) MoveCommandIntoBand(commands[i], top, plan.rule.height, uploaded[i]);
  WithholdAgain(plan.withheld, commands, uploaded, plan.commandCount, plan.rule);
}

}  // namespace velmoor
