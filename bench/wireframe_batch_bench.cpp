// Building the wireframe scenes' line batches, without the GDI call: a steady
// frame of 256 cubes (table lookups and additions only), the largest grid,
// and the one-time fill of the cube table.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/cube_projection.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"

namespace {

using namespace velmoor;

void BM_CubeFieldBatch(benchmark::State& state) {
  RasterThreadContext context;
  int32_t frame = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildCubeFieldBatch(context, 1920, 1080, 256, frame++));
    benchmark::DoNotOptimize(context.points.data());
  }
  state.SetItemsProcessed(state.iterations() * 256 * kCubeEdgeCount);
}
BENCHMARK(BM_CubeFieldBatch)->Unit(benchmark::kMicrosecond);

void BM_GridBatch(benchmark::State& state) {
  RasterThreadContext context;
  int32_t origin = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildGridBatch(context, origin & 7, 0, 4096, 4096, 16, 16));
    benchmark::DoNotOptimize(context.points.data());
    ++origin;
  }
  state.SetItemsProcessed(state.iterations() * 8194);
}
BENCHMARK(BM_GridBatch)->Unit(benchmark::kMicrosecond);

void BM_CubeTableFill(benchmark::State& state) {
  std::vector<CubeProjectionEntry> table(kCubeProjectionEntries);
  for (auto _ : state) {
    FillCubeProjectionTable(table.data());
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_CubeTableFill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
