// The shared cube table under threads: one fill however many threads race
// for it, and a release (a trim) while others read never frees storage under
// a reader. Meant for the ThreadSanitizer build as much as the others.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/cube_projection.h"
#include "raster/scenes/cube_projection_table_store.h"
#include "raster/scenes/raster_thread_context.h"
#include "raster/scenes/wireframe_scenes.h"

namespace velmoor {
namespace {

constexpr int kThreads = 8;

bool SameEntry(const CubeProjectionEntry& a, const CubeProjectionEntry& b) {
  for (int v = 0; v < 8; ++v)
    if (a.x[v] != b.x[v] || a.y[v] != b.y[v]) return false;
  return true;
}

TEST(CubeTableConcurrency, RacingFirstUsersShareOneFill) {
  CubeProjectionTableStore store;
  std::atomic<bool> go{false};
  std::vector<const CubeProjectionEntries*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      CubeTableHold hold;
      seen[static_cast<size_t>(t)] = store.Acquire(hold);
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(seen[0], nullptr);
  for (const CubeProjectionEntries* table : seen) EXPECT_EQ(table, seen[0]);
  EXPECT_TRUE(store.IsFilled());
}

TEST(CubeTableConcurrency, ReleaseWhileReadingKeepsEveryReadersTableIntact) {
  CubeProjectionTableStore store;
  const CubeProjectionEntry first = ComputeCubeProjectionEntry(0, 0, 0);
  const CubeProjectionEntry last = ComputeCubeProjectionEntry(359, 4, 3);
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t) {
    readers.emplace_back([&] {
      CubeTableHold hold;
      for (int frame = 0; frame < 300; ++frame) {
        const CubeProjectionEntries* table = store.Acquire(hold);
        if (table == nullptr || !SameEntry((*table)[0], first) || !SameEntry((*table)[kCubeProjectionEntries - 1], last)) ++mismatches;
        std::this_thread::yield();
        // Still readable after any number of releases meanwhile.
        if (!SameEntry((*table)[kCubeProjectionEntries - 1], last)) ++mismatches;
      }
    });
  }
  std::thread trimmer([&] {
    while (!stop) {
      store.Release();
      std::this_thread::yield();
    }
  });
  for (std::thread& reader : readers) reader.join();
  stop = true;
  trimmer.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(CubeTableConcurrency, ReleasedStorageLivesUntilItsLastReaderLetsGo) {
  CubeProjectionTableStore store;
  CubeTableHold reader, other;
  const CubeProjectionEntries* table = store.Acquire(reader);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(store.Acquire(other), table);
  const std::weak_ptr<const CubeProjectionEntries> watch = reader.table;
  store.Release();
  EXPECT_FALSE(store.IsFilled());
  EXPECT_FALSE(watch.expired());
  EXPECT_TRUE(SameEntry((*table)[kCubeProjectionEntries - 1], ComputeCubeProjectionEntry(359, 4, 3)));
  // The next use refills and lets go of the old storage, which is freed
  // when the second reader moves on too.
  const CubeProjectionEntries* refilled = store.Acquire(reader);
  ASSERT_NE(refilled, nullptr);
  EXPECT_TRUE(store.IsFilled());
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(store.Acquire(other), refilled);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(SameEntry((*refilled)[kCubeProjectionEntries - 1], ComputeCubeProjectionEntry(359, 4, 3)));
}

// The same through the scenes: threads building cube fields on the process's
// table while another trims it.
TEST(CubeTableConcurrency, CubeFieldsBuildWhileTheProcessTableIsTrimmed) {
  RasterThreadContext reference;
  ASSERT_EQ(BuildCubeFieldBatch(reference, 1280, 720, 256, 42), 12 * 256);
  const std::vector<BatchPoint> expected = reference.points;
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> builders;
  for (int t = 0; t < kThreads; ++t) {
    builders.emplace_back([&] {
      RasterThreadContext& context = ThisThreadRasterContext();
      for (int frame = 0; frame < 50; ++frame) {
        if (BuildCubeFieldBatch(context, 1280, 720, 256, 42) != 12 * 256) ++mismatches;
        for (size_t i = 0; i < expected.size(); ++i)
          if (context.points[i].x != expected[i].x || context.points[i].y != expected[i].y) {
            ++mismatches;
            break;
          }
      }
    });
  }
  std::thread trimmer([&] {
    while (!stop) {
      ReleaseCubeProjectionTable();
      std::this_thread::yield();
    }
  });
  for (std::thread& builder : builders) builder.join();
  stop = true;
  trimmer.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace velmoor
