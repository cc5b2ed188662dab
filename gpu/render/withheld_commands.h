// Commands the GPU is not given: their uploaded copy gets kind 0, which the
// shader skips, and they are drawn on the CPU into the read-back surface
// once the GPU is done. The GPU sets no order between commands, so drawing
// them last, in list order, is one of its own results.
//
// Which ones, on every device:
// - a line whose walk is longer than can ever touch the surface: the shader
//   walks every step, on the surface or not, so its cost is its length (a
//   line of the largest int's steps never ends at all), while the CPU walks
//   only what can reach the surface (shader_line_draw.h);
// - a command whose pixels the shader's wrapping 32-bit arithmetic would
//   make other than the CPU renderer's, for the kinds whose pixels are
//   promised to be its own (cpu_rule_draw.h); these are drawn by its rule,
//   every other withheld command with the shader's rules
//   (cpu_command_draw.h);
// - a command whose thread would visit more pixels than the device's work
//   limit per thread (shader_loop_passes.h): the CPU fills each row it
//   covers once, where the GPU thread visits a thick line's pixels once per
//   stamp;
// - on a surface drawn in bands (band_plan.h), a command that some band
//   cannot restate.
// On a device that ends each lane group's loops after a fixed number of
// passes, also the commands that could be cut short: a lane group runs
// commands of one workgroup of the draw pass and makes at most the sum of
// its commands' loop passes (shader_loop_passes.h), so a workgroup is safe
// once the `lanes` largest counts it keeps add up to at most the limit,
// however its invocations are grouped. In each workgroup the largest
// commands are withheld until that holds: as few as can be.
//
// A large frame's withheld commands are drawn on several threads, each
// drawing every withheld command, in order, into bands of rows of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "common/draw_command.h"
#include "gpu/render/band_plan.h"
#include "gpu/render/cpu_rule_draw.h"
#include "gpu/render/shader_arithmetic.h"
#include "gpu/render/shader_loop_passes.h"

namespace velmoor {

// How many withheld indices a frame remembers; beyond them the rule is applied again.
inline constexpr size_t kListedWithheldCommands = 4096;

struct LoopLimit {
  uint64_t passes = 0;  // per lane group, at most 2^32; 0 for a device without a limit
  uint32_t lanes = 1;   // invocations in a lane group
};

// Everything that decides which commands of one frame are withheld.
struct WithholdRule {
  uint32_t width;
  uint32_t height;
  LoopLimit limit;
  BandPlan bands;                       // one band of `height` rows when the surface is drawn whole
  uint64_t workPerThread = UINT64_MAX;  // the most pixels one command's thread may visit
};

// A line of more steps than the points that can touch a w x h surface with its
// stamp: along the axis that moves a pixel per step, at most max(w, h) + 2 radius.
// Without branches on the kind: the scan runs over every command of a frame.
inline bool LineOutrunsSurface(const DrawCommand& c, uint32_t w, uint32_t h) {
  const int32_t steps = std::max(WrapAbs(WrapSub(c.x2, c.x1)), WrapAbs(WrapSub(c.y2, c.y1)));
  const int64_t touching = int64_t{std::max(w, h)} + 2 * int64_t{std::max(0, c.width / 2)};
  // The largest int's steps never end on the GPU, however thick the line.
  const bool endless = steps == std::numeric_limits<int32_t>::max();
  return (c.kind == kDrawLine) & (endless | (int64_t{steps} + 1 > touching));
}

// Within +-2^14 no sum, product or square the shader takes for a command
// overflows (a line's steps stay below 46,341, a disc's radius below 2^13),
// so its pixels are the CPU renderer's: the one test most commands need.
inline bool SmallCoordinates(const DrawCommand& c) {
  constexpr uint32_t kBias = 1u << 14;
  const uint32_t any = (static_cast<uint32_t>(c.x1) + kBias) | (static_cast<uint32_t>(c.y1) + kBias) |
                       (static_cast<uint32_t>(c.x2) + kBias) | (static_cast<uint32_t>(c.y2) + kBias);
  return any < 2 * kBias;
}

// Withheld whatever else the frame holds: a line that outruns the surface,
// a command that is too much work for one thread or that the shader's
// arithmetic would draw other than the CPU renderer, or a command that a
// band cannot restate. The scan runs over every command of a frame, so it
// takes two steps: tests on lines without branches on the kind, which the
// compiler can run on several commands at once, then a closer look at the
// few commands that may need one.
//
// A line's pixels visited are counted in double precision: exact up to
// 2^53, and far over any limit beyond.
inline bool LineWithheldAlone(const DrawCommand& c, const WithholdRule& rule) {
  const int32_t steps = std::max(WrapAbs(WrapSub(c.x2, c.x1)), WrapAbs(WrapSub(c.y2, c.y1)));
  const int32_t radius = std::max(0, c.width / 2);
  const int64_t touching = int64_t{std::max(rule.width, rule.height)} + 2 * int64_t{radius};
  // The largest int's steps never end on the GPU, however thick the line.
  const bool endless = steps == std::numeric_limits<int32_t>::max();
  // A zero-length line is one pixel; steps below zero are none.
  const double side = steps == 0 ? 1.0 : 2.0 * radius + 1.0;
  // UINT64_MAX, a count that no longer fits, is no limit (ShaderPixelVisits saturates at it).
  const bool overWork =
      (rule.workPerThread != UINT64_MAX) & ((static_cast<double>(steps) + 1.0) * side * side > static_cast<double>(rule.workPerThread));
  return (c.kind == kDrawLine) & (endless | (int64_t{steps} + 1 > touching) | overWork);
}

// Rectangles and discs visit at most their clipped box: only on a surface
// larger than the work limit can one exceed it.
inline bool NeedsCloserLook(const DrawCommand& c, const WithholdRule& rule) {
  const bool boxesCanExceed = uint64_t{rule.width} * rule.height > rule.workPerThread;
  return (!SmallCoordinates(c)) | (boxesCanExceed & (c.kind != kDrawLine)) | ((rule.bands.count > 1) & (c.kind == kDrawDisc));
}

inline bool WithheldOnACloserLook(const DrawCommand& c, const WithholdRule& rule) {
  return (c.kind != kDrawLine && ShaderPixelVisits(c, rule.width, rule.height) > rule.workPerThread) ||
         WrapsAwayFromCpuPixels(c, rule.width, rule.height) || (rule.bands.count > 1 && !MovesIntoEveryBand(c, rule.bands, rule.height));
}

inline bool WithheldAlone(const DrawCommand& c, const WithholdRule& rule) {
  return LineWithheldAlone(c, rule) || (NeedsCloserLook(c, rule) && WithheldOnACloserLook(c, rule));
}

// Bit j set: group[j] of a workgroup of `size` (at most 64) commands is
// withheld alone (WithheldAlone), in the scan's two steps.
uint64_t WithheldAloneInWorkgroup(const DrawCommand* group, uint32_t size, const WithholdRule& rule);

// Bit j set: group[j] of a workgroup of `size` (at most 64) commands is withheld.
uint64_t WithheldInWorkgroup(const DrawCommand* group, uint32_t size, const WithholdRule& rule);

// The withheld commands of one frame: how many, and their indices as far as
// the storage given holds them, so that later steps need not apply the rule
// to every command again.
struct WithheldCommands {
  uint32_t count = 0;
  std::span<const uint32_t> indices;  // every one of them when Listed()
  bool Listed() const { return count <= indices.size(); }
};

// Sets the kind of uploaded[i] to 0 for every withheld commands[i],
// remembering the first of them in `indexStorage`. `commands` is only read.
WithheldCommands WithholdCommands(const DrawCommand* commands, DrawCommand* uploaded, uint32_t count, const WithholdRule& rule,
                                  std::span<uint32_t> indexStorage);

// The same again after `uploaded` was rewritten from `commands` (a band's moved copy).
void WithholdAgain(const WithheldCommands& withheld, const DrawCommand* commands, DrawCommand* uploaded, uint32_t count,
                   const WithholdRule& rule);

// Draws the withheld commands, in order, onto the rule's surface: on the
// calling thread, or for a large frame on several, each into rows of its own.
void DrawWithheldCommands(const WithheldCommands& withheld, const DrawCommand* commands, uint32_t count, const WithholdRule& rule,
                          uint32_t* surface);

}  // namespace velmoor
