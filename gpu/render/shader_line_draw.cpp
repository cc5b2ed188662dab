#include "gpu/render/shader_line_draw.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "gpu/render/modular_search.h"
#include "gpu/render/near_return.h"
#include "gpu/render/pixel_box.h"
#include "gpu/render/shader_arithmetic.h"

namespace velmoor {
namespace {

constexpr int64_t kModulus = int64_t{1} << 32;
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Costs of the walks, in units of one step looked at: a search for the next
// stretch runs Euclid's steps; a thread's run divides four times.
constexpr double kSearchCost = 40;
constexpr double kRunCost = 8;

// Inclusive range of integers; empty when lo > hi.
struct Range {
  int64_t lo, hi;
  bool Empty() const { return lo > hi; }
  bool Contains(int64_t v) const { return v >= lo && v <= hi; }
  int64_t Count() const { return Empty() ? 0 : hi - lo + 1; }
};

Range Intersect(const Range& a, const Range& b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

int64_t Magnitude(int64_t d) { return d < 0 ? -d : d; }

struct LineGeometry {
  int64_t x1, y1;
  int32_t dx, dy;
  int64_t steps;  // at = 0 .. steps; 0 is the single point, negative none
  int64_t radius;
  // Offsets from (x1, y1) of the points whose stamp reaches the surface: a
  // point is on the surface's reach exactly when its unwrapped offset is,
  // since a wrapped one lies 2^31 away and a stamp reaches 2^30.
  Range reachX, reachY;
};

// Reach of the rows of `window` only, so that a drawing kept to them walks
// only what can reach them.
LineGeometry Describe(const DrawCommand& c, uint32_t w, const RowWindow& window) {
  LineGeometry line{};
  line.x1 = c.x1;
  line.y1 = c.y1;
  line.dx = WrapSub(c.x2, c.x1);
  line.dy = WrapSub(c.y2, c.y1);
  line.steps = std::max(WrapAbs(line.dx), WrapAbs(line.dy));
  line.radius = std::max(0, c.width / 2);
  line.reachX = {-line.radius - line.x1, int64_t{w} - 1 + line.radius - line.x1};
  line.reachY = {window.top - line.radius - line.y1, window.bottom - 1 + line.radius - line.y1};
  return line;
}

bool ProductsWrap(const LineGeometry& line) {
  return Magnitude(line.dx) * line.steps > kInt32Max || Magnitude(line.dy) * line.steps > kInt32Max;
}

// Paints the stamp around each point it is given, only what the previous one left.
class StampPainter {
 public:
  StampPainter(uint32_t* surface, uint32_t w, const RowWindow& window, int64_t radius, uint32_t color)
      : surface_(surface), w_(w), window_(window), radius_(radius), color_(color) {}
  void Paint(int64_t x, int64_t y) {
    const PixelBox box = ClipToWindow({x - radius_, y - radius_, x + radius_ + 1, y + radius_ + 1}, w_, window_);
    FillBoxDifference(box, previous_, surface_, w_, color_);
    previous_ = box;
  }

 private:
  uint32_t* surface_;
  uint32_t w_;
  RowWindow window_;
  int64_t radius_;
  uint32_t color_;
  PixelBox previous_{0, 0, 0, 0};
};

// The steps at whose offset trunc(d * at / steps) lies in `offsets`, for an
// axis whose products never wrap: the offset moves monotonically from 0 to d.
Range StepsWithOffsetIn(int32_t d, const Range& offsets, int64_t steps) {
  const int64_t a = Magnitude(d);
  const Range floors = Intersect(d >= 0 ? offsets : Range{-offsets.hi, -offsets.lo}, {0, a});
  if (floors.Empty()) return {1, 0};
  if (a == 0) return {0, steps};
  const int64_t first = floors.lo == 0 ? 0 : (floors.lo * steps + a - 1) / a;
  const int64_t last = floors.hi == a ? steps : ((floors.hi + 1) * steps - 1) / a;
  return {first, std::min(last, steps)};
}

// Offset trunc(d * at / steps) of an axis whose products never wrap.
int64_t OffsetAt(int32_t d, int64_t at, int64_t steps) {
  const int64_t magnitude = Magnitude(d) * at / steps;
  return d < 0 ? -magnitude : magnitude;
}

// No product wraps: row by row, the stamps that reach row y are those of the
// steps whose y lies within the radius of it, one range of steps (y is
// monotonic); along it x moves by at most one pixel a step and monotonically,
// so their squares cover one run of the row, from the range's leftmost point
// less the radius to its rightmost plus the radius. Each row is filled once.
void FillUnwrappedRows(const LineGeometry& line, const RowWindow& window, uint32_t* surface, uint32_t w, uint32_t color) {
  const int64_t yEnd = line.y1 + OffsetAt(line.dy, line.steps, line.steps);
  const int64_t top = std::max(std::min(line.y1, yEnd) - line.radius, window.top);
  const int64_t bottom = std::min(std::max(line.y1, yEnd) + line.radius + 1, window.bottom);
  // The steps whose stamps can reach a column of the surface at all.
  const Range onSurface = StepsWithOffsetIn(line.dx, line.reachX, line.steps);
  if (top >= bottom || onSurface.Empty()) return;
  uint32_t* row = surface + static_cast<size_t>(top) * w;
  for (int64_t y = top; y < bottom; ++y, row += w) {
    const Range reach =
        Intersect(StepsWithOffsetIn(line.dy, {y - line.radius - line.y1, y + line.radius - line.y1}, line.steps), onSurface);
    if (reach.Empty()) continue;
    const int64_t xa = line.x1 + OffsetAt(line.dx, reach.lo, line.steps);
    const int64_t xb = line.x1 + OffsetAt(line.dx, reach.hi, line.steps);
    const int64_t from = std::max<int64_t>(std::min(xa, xb) - line.radius, 0);
    const int64_t to = std::min<int64_t>(std::max(xa, xb) + line.radius + 1, w);
    if (from < to) FillWords(row + from, static_cast<size_t>(to - from), color);
  }
}

// The wrapped products p whose offset trunc(p / steps) lies in `offsets`.
Range ProductsWithOffsetIn(const Range& offsets, int64_t steps) {
  if (offsets.Empty()) return {1, 0};
  const int64_t lo = offsets.lo > 0 ? offsets.lo * steps : (offsets.lo - 1) * steps + 1;
  const int64_t hi = offsets.hi >= 0 ? (offsets.hi + 1) * steps - 1 : offsets.hi * steps;
  return {std::max(lo, kInt32Min), std::min(hi, kInt32Max)};
}

// Where the products wrap: every offset is a wrapped product divided by the steps.
struct WrappedLine {
  Range offsetsX, offsetsY;    // the reach, within the offsets the products can give
  Range productsX, productsY;  // the products giving them
};

WrappedLine DescribeWrapped(const LineGeometry& line) {
  const Range offsets{kInt32Min / line.steps, kInt32Max / line.steps};
  WrappedLine wrapped;
  wrapped.offsetsX = Intersect(line.reachX, offsets);
  wrapped.offsetsY = Intersect(line.reachY, offsets);
  wrapped.productsX = ProductsWithOffsetIn(wrapped.offsetsX, line.steps);
  wrapped.productsY = ProductsWithOffsetIn(wrapped.offsetsY, line.steps);
  return wrapped;
}

// The points a walk finds, as offsets from the start. Where the candidates
// are few they are kept on a grid, each once, and the walk stops as soon as
// every one is found; otherwise each is painted as it comes.
class FoundPoints {
 public:
  static constexpr int64_t kGridCells = 65536;

  FoundPoints(const LineGeometry& line, const WrappedLine& wrapped, StampPainter& painter)
      : x1_(line.x1), y1_(line.y1), offsetsX_(wrapped.offsetsX), offsetsY_(wrapped.offsetsY), painter_(painter) {
    cells_ = offsetsX_.Count() * offsetsY_.Count();
    onGrid_ = cells_ <= kGridCells;
    if (onGrid_) std::fill_n(grid_, (cells_ + 63) / 64, uint64_t{0});
  }
  // False once every candidate is found.
  bool Add(int64_t dx, int64_t dy) {
    if (!onGrid_) {
      painter_.Paint(x1_ + dx, y1_ + dy);
      return true;
    }
    const int64_t cell = (dy - offsetsY_.lo) * offsetsX_.Count() + (dx - offsetsX_.lo);
    uint64_t& word = grid_[cell / 64];
    const uint64_t bit = uint64_t{1} << (cell % 64);
    if ((word & bit) == 0) {
      word |= bit;
      ++found_;
    }
    return found_ < cells_;
  }
  void Paint() {
    if (!onGrid_) return;
    const int64_t columns = offsetsX_.Count();
    for (int64_t cell = 0; cell < cells_; ++cell)
      if ((grid_[cell / 64] >> (cell % 64) & 1) != 0)
        painter_.Paint(x1_ + offsetsX_.lo + cell % columns, y1_ + offsetsY_.lo + cell / columns);
  }

 private:
  int64_t x1_, y1_;
  Range offsetsX_, offsetsY_;
  StampPainter& painter_;
  int64_t cells_ = 0;
  int64_t found_ = 0;
  bool onGrid_ = false;
  uint64_t grid_[kGridCells / 64];  // cleared only as far as the candidates reach
};

// Calls visit(p, q) for every step at in [0, steps] whose product d1 * at
// (wrapped) lies in `first` and d2 * at in `second`, in step order, until it
// returns false. The steps with d1 * at in range come in stretches, each
// found by one search.
template <typename Visit>
void SweepSteps(int32_t d1, const Range& first, int32_t d2, const Range& second, int64_t steps, Visit&& visit) {
  if (first.Empty() || second.Empty()) return;
  // Biased by 2^31, the wrapped products are ordered as unsigned values.
  constexpr uint32_t kBias = 0x80000000u;
  const auto biased = [](int64_t p) { return static_cast<uint32_t>(static_cast<int32_t>(p)) ^ kBias; };
  const uint32_t a = static_cast<uint32_t>(d1);
  const uint32_t lo = biased(first.lo), hi = biased(first.hi);
  for (int64_t at = 0; at <= steps;) {
    const std::optional<uint64_t> ahead = StepsUntilInRange(a * static_cast<uint32_t>(at) ^ kBias, a, lo, hi);
    if (!ahead || *ahead > static_cast<uint64_t>(steps - at)) return;
    at += static_cast<int64_t>(*ahead);
    for (uint32_t v = a * static_cast<uint32_t>(at) ^ kBias; at <= steps && v >= lo && v <= hi; ++at, v += a) {
      const int64_t q = WrappedProduct(d2, at);
      if (second.Contains(q) && !visit(static_cast<int64_t>(static_cast<int32_t>(v ^ kBias)), q)) return;
    }
  }
}

// Steps until the product p, moving by e a step, leaves the cell of its
// offset trunc(p / steps) (or the range of 32 bits, where it wraps).
int64_t StepsInCell(int64_t p, int64_t e, int64_t steps) {
  if (e == 0) return kNever;
  const int64_t offset = p / steps;
  int64_t lo = -(steps - 1), hi = steps - 1;
  if (offset > 0) {
    lo = offset * steps;
    hi = lo + steps - 1;
  } else if (offset < 0) {
    hi = offset * steps;
    lo = hi - steps + 1;
  }
  lo = std::max(lo, kInt32Min);
  hi = std::min(hi, kInt32Max);
  return e > 0 ? (hi - p) / e + 1 : (p - lo) / -e + 1;
}

int64_t Wrap32(int64_t v) {
  int64_t r = (v - kInt32Min) % kModulus;
  if (r < 0) r += kModulus;
  return r + kInt32Min;
}

// Calls visit(p, q) with the products of the steps r, r + t, r + 2t, ...
// of every thread r < t, once per run of steps over which both offsets stay
// the same, where both products lie in their ranges; until it returns false.
template <typename Visit>
void WalkThreads(const ReturnStep& step, const LineGeometry& line, const WrappedLine& wrapped, Visit&& visit) {
  const int64_t threads = std::min(step.steps, line.steps + 1);
  for (int64_t r = 0; r < threads; ++r) {
    const int64_t last = (line.steps - r) / step.steps;
    int64_t p = WrappedProduct(line.dx, r), q = WrappedProduct(line.dy, r);
    for (int64_t k = 0; k <= last;) {
      const int64_t run = std::min({StepsInCell(p, step.dx, line.steps), StepsInCell(q, step.dy, line.steps), last - k + 1});
      if (wrapped.productsX.Contains(p) && wrapped.productsY.Contains(q) && !visit(p, q)) return;
      k += run;
      p = Wrap32(p + run * step.dx);
      q = Wrap32(q + run * step.dy);
    }
  }
}

// Estimated steps looked at by a sweep along the axis of multiplier d.
double SweepCost(int32_t d, const Range& products, int64_t steps) {
  if (products.Empty()) return 0;
  const int64_t a = Magnitude(d);
  if (a == 0) return products.Contains(0) ? static_cast<double>(steps + 1) : kSearchCost;
  const double turns = static_cast<double>(a) * static_cast<double>(steps) / static_cast<double>(kModulus);
  const double hits =
      std::min(static_cast<double>(steps + 1), (turns + 1) * (static_cast<double>(products.Count()) / static_cast<double>(a) + 1));
  return hits + kSearchCost * std::min(hits, turns + 1);
}

double ThreadCost(const ReturnStep& step, int64_t steps) {
  if (step.steps == 0 || step.steps > steps) return std::numeric_limits<double>::infinity();
  const double moves = static_cast<double>(Magnitude(step.dx) + Magnitude(step.dy));
  const double runs = static_cast<double>(step.steps) + moves * static_cast<double>(steps + 1) / static_cast<double>(steps);
  return kRunCost * std::min(runs, static_cast<double>(steps + 1));
}

struct WrappedPlan {
  LineWalk walk;
  ReturnStep step;
};

WrappedPlan PlanWrapped(const LineGeometry& line, const WrappedLine& wrapped) {
  WrappedPlan plan{LineWalk::kAlongX, {}};
  double cost = SweepCost(line.dx, wrapped.productsX, line.steps);
  if (const double alongY = SweepCost(line.dy, wrapped.productsY, line.steps); alongY < cost) {
    plan.walk = LineWalk::kAlongY;
    cost = alongY;
  }
  // Threads pay off only for walks far longer than a thread's step.
  if (cost > 4096) {
    for (const ReturnStep& step : NearReturnSteps(line.dx, line.dy)) {
      if (const double threads = ThreadCost(step, line.steps); threads < cost) {
        plan = {LineWalk::kThreads, step};
        cost = threads;
      }
    }
  }
  return plan;
}

void DrawWrapped(const LineGeometry& line, const WrappedLine& wrapped, const WrappedPlan& plan, StampPainter& painter) {
  if (wrapped.productsX.Empty() || wrapped.productsY.Empty()) return;
  FoundPoints points(line, wrapped, painter);
  const int64_t steps = line.steps;
  // The products and the steps fit 32 bits, whose division is the quicker.
  const auto divisor = static_cast<int32_t>(steps);
  const auto add = [&](int64_t p, int64_t q) { return points.Add(static_cast<int32_t>(p) / divisor, static_cast<int32_t>(q) / divisor); };
  switch (plan.walk) {
    case LineWalk::kAlongY:
      SweepSteps(line.dy, wrapped.productsY, line.dx, wrapped.productsX, steps, [&](int64_t q, int64_t p) { return add(p, q); });
      break;
    case LineWalk::kThreads:
      WalkThreads(plan.step, line, wrapped, add);
      break;
    default:
      SweepSteps(line.dx, wrapped.productsX, line.dy, wrapped.productsY, steps, add);
      break;
  }
  points.Paint();
}

void DrawPoint(const DrawCommand& c, uint32_t* surface, uint32_t w, const RowWindow& window) {
  FillBox(ClipToWindow({c.x1, c.y1, int64_t{c.x1} + 1, int64_t{c.y1} + 1}, w, window), surface, w, c.color);
}

}  // namespace

LineWalk ChosenLineWalk(const DrawCommand& c, uint32_t w, uint32_t h) {
  const LineGeometry line = Describe(c, w, AllRows(h));
  if (line.steps == 0) return LineWalk::kPoint;
  if (line.steps < 0) return LineWalk::kNone;
  if (!ProductsWrap(line)) return LineWalk::kUnwrapped;
  const WrappedLine wrapped = DescribeWrapped(line);
  if (wrapped.productsX.Empty() || wrapped.productsY.Empty()) return LineWalk::kNone;
  return PlanWrapped(line, wrapped).walk;
}

void DrawShaderLine(const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t, const RowWindow& rows) {
  const LineGeometry line = Describe(c, w, rows);
  if (line.steps == 0) return DrawPoint(c, surface, w, rows);
  if (line.steps < 0) return;  // both distances the most negative int: no point at all
  if (!ProductsWrap(line)) return FillUnwrappedRows(line, rows, surface, w, c.color);
  const WrappedLine wrapped = DescribeWrapped(line);
  if (wrapped.productsX.Empty() || wrapped.productsY.Empty()) return;
  StampPainter painter(surface, w, rows, line.radius, c.color);
  DrawWrapped(line, wrapped, PlanWrapped(line, wrapped), painter);
}

void DrawShaderLineWith(LineWalk walk, const DrawCommand& c, uint32_t* surface, uint32_t w, uint32_t h, const RowWindow& rows) {
  const LineGeometry line = Describe(c, w, rows);
  if (line.steps <= 0 || !ProductsWrap(line)) return DrawShaderLine(c, surface, w, h, rows);
  StampPainter painter(surface, w, rows, line.radius, c.color);
  WrappedPlan plan{walk, {}};
  if (walk == LineWalk::kThreads) {
    // The candidate with the shortest step that is a step at all; any serves.
    plan.walk = LineWalk::kAlongX;
    for (const ReturnStep& step : NearReturnSteps(line.dx, line.dy))
      if (step.steps != 0 && step.steps <= line.steps && (plan.walk != LineWalk::kThreads || step.steps < plan.step.steps))
        plan = {LineWalk::kThreads, step};
  }
  DrawWrapped(line, DescribeWrapped(line), plan, painter);
}

}  // namespace velmoor
