// Built with velmoor_strict_fp: the particle spiral's recurrence must round
// every product, as VelmoorRaster's does.
#include "gpu/operations/expand_operation.h"

#include "common/pixel_buffer.h"
#include "common/scene_formulas.h"
#include "gpu/operations/gpu_cube_table.h"

namespace velmoor {
namespace {

// A rectangle's third and fourth numbers are extents, not a far corner, and its last field, the
// line width, goes unread by the shader. The colour must arrive already masked.
DrawCommand Rectangle(int32_t x, int32_t y, int32_t extentX, int32_t extentY, uint32_t maskedColor) {
  return {kDrawRect, x, y, extentX, extentY, maskedColor, 0};
}

// The hash is worked out in full only for star 0 and then advanced from star to star. Stars must
// therefore be expanded in index order, with one advance per index, or a hash would be paired with
// the wrong star.
void ExpandStarfield(std::vector<DrawCommand>& out, uint32_t count, uint32_t frame, uint32_t color, uint32_t width, uint32_t height) {
  uint32_t hash = scene::StarHash(0, frame);
  for (uint32_t i = 0; i < count; ++i, hash = scene::NextStarHash(hash)) {
    const scene::Square star = scene::StarFromHash(hash, i, frame, width, height);
    out.push_back(Rectangle(star.x, star.y, star.size, star.size, color));
  }
}

// The spiral carries its state from one Next() to the following one, so particle i is whatever the
// call number i + 1 returns. Next() must run exactly once per item, even for one that would not be
// drawn.
void ExpandParticles(std::vector<DrawCommand>& out, uint32_t count, int32_t frame, uint32_t colorA, uint32_t colorB, uint32_t width,
                     uint32_t height) {
  scene::ParticleSpiral spiral(frame, width, height);
  for (uint32_t i = 0; i < count; ++i) {
    const scene::Particle p = spiral.Next();
    out.push_back(Rectangle(p.x, p.y, p.size, p.size, p.colorB ? colorB : colorA));
  }
}

// Each position comes from the index and frame alone, so unlike the stars and particles no state
// passes between items.
void ExpandSwarm(std::vector<DrawCommand>& out, uint32_t count, uint32_t frame, uint32_t color, uint32_t width, uint32_t height) {
  constexpr int32_t kSize = scene::kSwarmSquareSize;
  for (uint32_t i = 0; i < count; ++i) {
    const scene::Point p = scene::SwarmPosition(i, frame, width, height);
    out.push_back(Rectangle(p.x, p.y, kSize, kSize, color));
  }
}

void ExpandCubeField(std::vector<DrawCommand>& out, const CubeProjectionEntry* table, int32_t count, int32_t frame, uint32_t color,
                     uint32_t width, uint32_t height) {
  const int angleStep = CubeAngleStep(frame);
  for (int32_t i = 0; i < count; ++i) {
    const CubeCenter center = CubeCenterFor(i, width, height);
    for (const CubeLine& line : CubeEdgeLines(table[CubeEntryIndex(angleStep, i)], center)) {
      // Lines carry two end points instead of extents. Width 1 gives the shader a radius of 1 / 2
      // = 0, so each step paints a single pixel.
      out.push_back({kDrawLine, line.x1, line.y1, line.x2, line.y2, color, 1});
    }
  }
}

void ExpandRectField(std::vector<DrawCommand>& out, uint32_t count, uint32_t frame, uint32_t colorA, uint32_t colorB, uint32_t width,
                     uint32_t height) {
  uint32_t hash = scene::RectHash(0, frame);
  for (uint32_t i = 0; i < count; ++i, hash = scene::NextRectHash(hash)) {
    const scene::FieldRect rect = scene::RectFromHash(hash, i, frame, width, height);
    out.push_back(Rectangle(rect.x, rect.y, rect.extentX, rect.extentY, rect.colorB ? colorB : colorA));
  }
}

}  // namespace

// Every refusal happens before the first append, which is what leaves the array untouched on
// false. A count of 0 is accepted and appends nothing.
bool ExpandOperation(std::vector<DrawCommand>& out, const Operation& op, uint32_t width, uint32_t height) {
  // Both compared unsigned: a negative count, or a frame beyond either
  // bound, lands above the limit.
  const auto count = static_cast<uint32_t>(op.count);
  if (count > kMaxOperationItems) return false;
  // Adding the limit shifts the valid range to 0..2,000,000: frame -1,000,000 becomes 0, while
  // -1,000,001 wraps to 4,294,967,295 and is refused.
  if (static_cast<uint32_t>(op.frame) + uint32_t{kMaxOperationFrame} > 2 * uint32_t{kMaxOperationFrame}) return false;
  if (width == 0 || height == 0) return false;

  // A negative frame wraps here, -1 becoming 4,294,967,295; the particles and cubes take the
  // signed op.frame instead.
  const auto frame = static_cast<uint32_t>(op.frame);
  const uint32_t colorA = MaskColor(op.colorA), colorB = MaskColor(op.colorB);
  switch (op.kind) {
    case kOpStarfield:
      ExpandStarfield(out, count, frame, colorA, width, height);
      return true;
    case kOpParticles:
      ExpandParticles(out, count, op.frame, colorA, colorB, width, height);
      return true;
    case kOpSwarm:
      ExpandSwarm(out, count, frame, colorA, width, height);
      return true;
    case kOpCubeField: {
      // A signed comparison is enough, since negative counts were refused above. Testing before
      // the table is fetched keeps a refused Operation from filling it.
      if (op.count > kMaxCubes) return false;
      // Filled on the first cube-field Operation even when it draws nothing.
      const CubeProjectionEntry* table = GpuCubeProjectionTable();
      ExpandCubeField(out, table, op.count, op.frame, colorA, width, height);
      return true;
    }
    case kOpRectField:
      ExpandRectField(out, count, frame, colorA, colorB, width, height);
      return true;
    default:
      return false;
  }
}

}  // namespace velmoor
