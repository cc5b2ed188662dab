// One GPU frame as plain data, planned by portable code from the surface, the
// device's limits and the commands, so that a backend only records it: the
// submissions, each a run of passes (clear or draw) with its view of the
// pixel buffer, its constants and its group count; the bands of rows the draw
// is split into where one view cannot cover the surface; and the commands
// withheld for the CPU. A limit a device lacks is just a larger number here,
// so every backend runs the same planning.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "common/draw_command.h"
#include "common/pixel_buffer.h"
#include "gpu/render/band_plan.h"
#include "gpu/render/command_shader.h"
#include "gpu/render/withheld_commands.h"

namespace velmoor {

// Groups of one dispatch along its one dimension: what Direct3D 12 allows
// and the least the Vulkan adapter rule admits.
inline constexpr uint32_t kMaxGroupsPerDispatch = 65535;

// The smallest storage view the Vulkan adapter rule admits (128 MiB).
inline constexpr uint64_t kSmallestViewBytes = uint64_t{1} << 27;

struct DispatchSlice {
  uint64_t first;   // first element of the slice
  uint32_t count;   // elements in the slice
  uint32_t groups;  // thread groups to dispatch for it
};

// `elements` split into dispatches of at most `groupsPerSlice` groups of
// `groupSize` threads; every slice but the last is full.
struct DispatchSlices {
  uint64_t elements = 0;
  uint64_t perSlice = 0;
  uint32_t groupSize = 1;
  uint32_t count = 0;

  constexpr DispatchSlice At(uint32_t index) const {
    const uint64_t first = perSlice * index;
    const uint64_t sliceCount = std::min<uint64_t>(perSlice, elements - first);
    return {first, static_cast<uint32_t>(sliceCount), static_cast<uint32_t>((sliceCount + groupSize - 1) / groupSize)};
  }
};

constexpr DispatchSlices PlanDispatchSlices(uint64_t elements, uint32_t groupSize, uint32_t groupsPerSlice = kMaxGroupsPerDispatch) {
  const uint64_t perSlice = uint64_t{groupsPerSlice} * groupSize;
  if (perSlice == 0) return {elements, 0, groupSize, 0};
  return {elements, perSlice, groupSize, static_cast<uint32_t>((elements + perSlice - 1) / perSlice)};
}

// The most pixels a hardware device's draw thread is given to visit for one
// command (shader_loop_passes.h): some milliseconds of one GPU thread. Far
// more would keep the thread busy for seconds, and a system's watchdog resets
// a device whose work runs that long; the CPU draws what is more, by rows.
inline constexpr uint64_t kHardwareWorkPerThread = uint64_t{1} << 22;

// What a backend reports of its device for planning.
struct FrameLimits {
  uint32_t groupsPerDispatch = kMaxGroupsPerDispatch;
  uint64_t viewBytes = UINT64_MAX;      // the most bytes of the pixel buffer one shader view covers
  LoopLimit loopLimit;                  // passes 0: loops never end early
  uint64_t workPerThread = UINT64_MAX;  // the most pixels one command's thread may visit
};

// The Frame constants as the shader's cbuffer holds them.
struct FrameConstants {
  uint32_t w;
  uint32_t h;
  uint32_t commandCount;
  uint32_t background;
  bool operator==(const FrameConstants&) const = default;
};

enum class FramePassKind : uint8_t { kClear, kDraw };

struct FramePass {
  FramePassKind kind;
  uint64_t viewFirstByte;  // the pixel buffer as this pass's shader sees it
  uint64_t viewBytes;
  FrameConstants constants;
  uint32_t groupCount;
  // The view or constants differ from the previous pass of the submission
  // (always so for its first pass): a backend that binds them as root
  // arguments binds them again.
  bool newBinding;
};

struct FrameSubmission {
  uint32_t firstPass;  // into FramePlan::passes
  uint32_t passCount;
  uint32_t bandTop;  // the band of rows its draw pass covers
  uint32_t bandRows;
};

// Capacity of one plan: the largest surface on the smallest view and group
// limit a device may have.
inline constexpr uint32_t kMaxFrameClearSlices =
    PlanDispatchSlices(uint64_t{kMaxSurfaceDimension} * kMaxSurfaceDimension, kClearGroupSize).count;
inline constexpr uint32_t kMaxFrameBands = PlanBands(kMaxSurfaceDimension, kMaxSurfaceDimension, kSmallestViewBytes).count;
inline constexpr uint32_t kMaxFramePasses = kMaxFrameClearSlices + kMaxFrameBands;

// Fixed storage: planning a frame allocates nothing.
struct FramePlan {
  WithholdRule rule;      // surface, loop limit and bands: what decides the withheld commands
  uint64_t surfaceBytes;  // copied to the readback buffer after the last submission
  uint32_t commandCount;
  uint32_t submissionCount;  // one per band
  uint32_t passCount;
  FrameSubmission submissions[kMaxFrameBands];
  FramePass passes[kMaxFramePasses];
  WithheldCommands withheld;  // set once the commands are uploaded (WithholdCommands)

  std::span<const FramePass> PassesOf(const FrameSubmission& s) const { return {passes + s.firstPass, s.passCount}; }
};

// The first submission clears the whole surface (in slices within the group
// limit and the view) and draws the first band; each later one draws its
// band. False when the surface cannot be planned within `limits` (not even
// one granule of rows fits a view, or more bands or slices than a plan holds).
bool PlanFrame(const FrameLimits& limits, uint32_t width, uint32_t height, uint32_t commandCount, uint32_t background, FramePlan& plan);

// Writes the commands as submission `index` > 0 draws them into `uploaded`:
// every command moved up into its band, so the shader's clipping keeps just
// the band's rows of it, and the withheld ones kind 0 again.
void UploadBandCommands(const FramePlan& plan, uint32_t index, const DrawCommand* commands, DrawCommand* uploaded);

}  // namespace velmoor
