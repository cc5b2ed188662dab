// Top-K search over a tag index file: the whole call, the same work split
// into file read, GPU scoring and selection, and a plain CPU scan of the
// same file (read, popcount, select) for comparison.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/mapped_tag_scan.h"
#include "bench/tag_scorer_bring_up.h"
#include "gpu/tags/tag_index_format.h"
#include "gpu/tags/tag_index_reader.h"
#include "gpu/tags/top_k.h"
#include "velmoor/gpu.h"

namespace velmoor {
namespace {

constexpr uint64_t kQuery = 0x00FF00FF00FF00FFull;
constexpr uint64_t kBudget = uint64_t{1} << 40;

// One index file per record count, written once beside the working
// directory and removed at exit. Masks are random with about 16 bits set,
// so scores spread over 0..16 with many ties.
class IndexFiles {
 public:
  ~IndexFiles() {
    for (const auto& [count, path] : paths_) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }
  std::basic_string<VelmoorChar16> Get(uint64_t count) {
    auto it = paths_.find(count);
    if (it == paths_.end()) it = paths_.emplace(count, Write(count)).first;
    const std::u16string utf16 = it->second.u16string();
    return {utf16.begin(), utf16.end()};
  }

 private:
  static std::filesystem::path Write(uint64_t count) {
    const auto path = std::filesystem::current_path() / ("bench_tags_" + std::to_string(count) + ".vmgi");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::byte header[kTagIndexHeaderSize];
    WriteTagIndexHeader(header, count);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    std::mt19937_64 random(count);
    std::vector<std::byte> chunk;
    for (uint64_t i = 0; i < count; i += 65536) {
      const uint64_t n = std::min<uint64_t>(65536, count - i);
      chunk.assign(n * kTagIndexRecordSize, std::byte{0});
      for (uint64_t r = 0; r < n; ++r) StoreLe64(chunk.data() + r * kTagIndexRecordSize + kTagRecordMaskOffset, random() & random());
      out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    }
    return path;
  }
  std::map<uint64_t, std::filesystem::path> paths_;
};

IndexFiles g_files;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void SetPhaseCounters(benchmark::State& state, double read, double score, double select) {
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = 1e3 * read / n;
  state.counters["score_ms"] = 1e3 * score / n;
  state.counters["select_ms"] = 1e3 * select / n;
  state.counters["select_share_%"] = 100 * select / (read + score + select);
}

// The export, as a host calls it.
void BM_TopTags(benchmark::State& state) {
  const auto path = g_files.Get(static_cast<uint64_t>(state.range(0)));
  const auto k = static_cast<uint32_t>(state.range(1));
  std::vector<uint32_t> indices(k), scores(k);
  uint32_t count = 0;
  for (auto _ : state) {
    const uint32_t result = VelmoorGpu_TopTags(path.c_str(), kQuery, k, indices.data(), scores.data(), &count, kBudget);
    if (result != VELMOOR_OK) {
      state.SkipWithError(result == VELMOOR_NO_ADAPTER ? "no GPU adapter" : "TopTags failed");
      return;
    }
    benchmark::DoNotOptimize(count);
  }
}

// Reads the index, scores it with score(masks, scores) (an error text, or
// null on success) and selects, timing the three steps one by one.
template <typename Score>
void TimePhases(benchmark::State& state, Score score) {
  const auto path = g_files.Get(static_cast<uint64_t>(state.range(0)));
  const auto k = static_cast<uint32_t>(state.range(1));
  double read = 0, scoring = 0, select = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    WorkingArray<uint64_t> masks;
    WorkingArray<uint32_t> scores, best;
    if (ReadTagMasks(path.c_str(), masks) != 0 || !scores.Allocate(masks.size(), true)) {
      state.SkipWithError("cannot read the index");
      return;
    }
    const auto t1 = Clock::now();
    if (const char* error = score(masks, scores)) {
      state.SkipWithError(error);
      return;
    }
    const auto t2 = Clock::now();
    SelectTopTags({scores.data(), scores.size()}, k, best);
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(best.data());
    read += Seconds(t0, t1), scoring += Seconds(t1, t2), select += Seconds(t2, t3);
  }
  SetPhaseCounters(state, read, scoring, select);
}

// The steps of the export, timed one by one.
void BM_TopTagsPhases(benchmark::State& state) {
  TimePhases(state, [](const WorkingArray<uint64_t>& masks, WorkingArray<uint32_t>& scores) -> const char* {
    const uint32_t result = VelmoorGpu_ScoreTags(masks.data(), static_cast<uint32_t>(masks.size()), kQuery, scores.data(), kBudget);
    if (result == VELMOOR_OK) return nullptr;
    return result == VELMOOR_NO_ADAPTER ? "no GPU adapter" : "ScoreTags failed";
  });
}

// The same answer with no GPU: read, popcount on one thread, select.
void BM_CpuScan(benchmark::State& state) {
  TimePhases(state, [](const WorkingArray<uint64_t>& masks, WorkingArray<uint32_t>& scores) -> const char* {
    for (size_t i = 0; i < masks.size(); ++i) scores[i] = static_cast<uint32_t>(std::popcount(masks[i] & kQuery));
    return nullptr;
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t records : {1'000'000, 10'000'000})
    for (int64_t k : {10, 1000}) b->Args({records, k});
  b->ArgNames({"records", "k"})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK(BM_TopTags)->Apply(Sizes);
BENCHMARK(BM_TopTagsPhases)->Apply(Sizes);
BENCHMARK(BM_CpuScan)->Apply(Sizes);

// ---- The call's own work against the plain scan ----
//
// Own work is the call on a large file less the call on a 1,000-record file,
// which is almost all per-call bring-up; the three are timed in turn in each
// iteration so that load on the machine falls on all of them alike.

constexpr int64_t kBringUpOnlyRecords = 1000;

std::string Utf8Path(const std::basic_string<VelmoorChar16>& path) {
  const std::filesystem::path p(std::u16string(path.begin(), path.end()));
  const std::u8string text = p.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

void BM_OwnWorkVsPlainScan(benchmark::State& state) {
  const auto records = static_cast<uint64_t>(state.range(0));
  const auto k = static_cast<uint32_t>(state.range(1));
  const auto path = g_files.Get(records);
  const auto small = g_files.Get(kBringUpOnlyRecords);
  const std::string utf8 = Utf8Path(path);
  std::vector<uint32_t> indices(k), scores(k);
  std::vector<ScoredRecord> plain;
  uint32_t count = 0;
  double call = 0, smallCall = 0, scan = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const uint32_t large = VelmoorGpu_TopTags(path.c_str(), kQuery, k, indices.data(), scores.data(), &count, kBudget);
    const auto t1 = Clock::now();
    const uint32_t little = VelmoorGpu_TopTags(small.c_str(), kQuery, k, indices.data(), scores.data(), &count, kBudget);
    const auto t2 = Clock::now();
    const bool scanned = MappedTagScan(utf8, kQuery, k, 1, plain);
    const auto t3 = Clock::now();
    if (large != VELMOOR_OK || little != VELMOOR_OK || !scanned) {
      state.SkipWithError(large == VELMOOR_NO_ADAPTER ? "no GPU adapter" : "a search failed");
      return;
    }
    benchmark::DoNotOptimize(plain.data());
    call += Seconds(t0, t1), smallCall += Seconds(t1, t2), scan += Seconds(t2, t3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["call_ms"] = 1e3 * call / n;
  state.counters["bring_up_ms"] = 1e3 * smallCall / n;
  state.counters["own_ms"] = 1e3 * (call - smallCall) / n;
  state.counters["scan_ms"] = 1e3 * scan / n;
  state.counters["own_vs_scan"] = (call - smallCall) / scan;
}

// The bring-up alone, step by step, as a scoring call makes it.
void BM_ScorerBringUpSteps(benchmark::State& state) {
  ScorerBringUpTimes sum, one;
  for (auto _ : state) {
    if (!TimeScorerBringUp(one)) {
      state.SkipWithError("no GPU adapter, or a bring-up step failed");
      return;
    }
    sum.instanceMs += one.instanceMs, sum.deviceMs += one.deviceMs, sum.compileMs += one.compileMs;
    sum.pipelineMs += one.pipelineMs, sum.releaseMs += one.releaseMs;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["instance_ms"] = sum.instanceMs / n;
  state.counters["device_ms"] = sum.deviceMs / n;
  state.counters["compile_ms"] = sum.compileMs / n;
  state.counters["pipeline_ms"] = sum.pipelineMs / n;
  state.counters["release_ms"] = sum.releaseMs / n;
}

BENCHMARK(BM_OwnWorkVsPlainScan)
    ->Args({10'000'000, 10})
    ->ArgNames({"records", "k"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_ScorerBringUpSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
}  // namespace velmoor

BENCHMARK_MAIN();

// ---------------------------------------------------------------------------
// velmoor-tags' cpu engine (open, check, chunked pread on every thread,
// scoring, merge, the change check) against the hand-written mapped scan of
// mapped_tag_scan.h, on one file of 10 M records and on 1,000 files of
// 10,000. The threads argument is the thread count of both.
#include <thread>

#include "bench/side_by_side.h"
#include "tools/velmoor-tags/cpu_query.h"

namespace velmoor {
namespace {

// 1,000 files of 10,000 records: the first 10 M records of the one-file
// case's generator would differ, so these get their own, with the same
// density of tags.
class ManyIndexFiles {
 public:
  ~ManyIndexFiles() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::vector<std::string>& Get() {
    if (!names_.empty()) return names_;
    folder_ = std::filesystem::current_path() / "bench_tags_many";
    std::filesystem::create_directories(folder_);
    std::mt19937_64 random(99);
    std::vector<std::byte> bytes(kTagIndexHeaderSize + 10'000 * kTagIndexRecordSize);
    WriteTagIndexHeader(bytes.data(), 10'000);
    for (int f = 0; f < 1000; ++f) {
      for (uint64_t r = 0; r < 10'000; ++r)
        StoreLe64(bytes.data() + kTagIndexHeaderSize + r * kTagIndexRecordSize + kTagRecordMaskOffset, random() & random());
      const auto path = folder_ / ("part_" + std::to_string(f) + ".vmgi");
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      const std::u8string text = path.u8string();
      names_.emplace_back(reinterpret_cast<const char*>(text.data()), text.size());
    }
    return names_;
  }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> names_;
};

ManyIndexFiles g_manyFiles;

void RunCpuEngine(benchmark::State& state, const std::vector<std::string>& names) {
  const auto k = static_cast<uint32_t>(state.range(1));
  const auto threads = static_cast<unsigned>(state.range(2));
  std::vector<tools::ShownHit> hits;
  std::string error;
  for (auto _ : state) {
    if (!tools::QueryOnCpu(names, kQuery, k, threads, &VelmoorGpu_SearchTagFiles, hits, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(hits.data());
  }
}

void BM_CpuEngine(benchmark::State& state) { RunCpuEngine(state, {Utf8Path(g_files.Get(static_cast<uint64_t>(state.range(0))))}); }

void BM_CpuEngineThousandFiles(benchmark::State& state) { RunCpuEngine(state, g_manyFiles.Get()); }

void BM_MappedScan(benchmark::State& state) {
  const std::string path = Utf8Path(g_files.Get(static_cast<uint64_t>(state.range(0))));
  const auto k = static_cast<uint32_t>(state.range(1));
  const auto threads = static_cast<unsigned>(state.range(2));
  std::vector<ScoredRecord> best;
  for (auto _ : state) {
    if (!MappedTagScan(path, kQuery, k, threads, best)) {
      state.SkipWithError("cannot map the index");
      return;
    }
    benchmark::DoNotOptimize(best.data());
  }
}

void EngineSizes(benchmark::internal::Benchmark* b) {
  const auto cores = static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency()));
  for (int64_t k : {10, 1000})
    for (int64_t threads : {int64_t{1}, int64_t{7}, cores}) b->Args({10'000'000, k, threads});
  b->ArgNames({"records", "k", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

// The files' UTF-8 names as VelmoorGpu_SearchTagFiles takes them: UTF-16
// strings and the array of pointers into them (so it is neither copied nor
// moved, which would leave the pointers behind).
struct ExportPaths {
  explicit ExportPaths(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const std::u16string utf16 = std::filesystem::path(std::u8string(name.begin(), name.end())).u16string();
      strings.emplace_back(utf16.begin(), utf16.end());
    }
    for (const auto& path : strings) pointers.push_back(path.c_str());
  }
  ExportPaths(const ExportPaths&) = delete;
  ExportPaths& operator=(const ExportPaths&) = delete;

  std::vector<std::basic_string<VelmoorChar16>> strings;
  std::vector<const VelmoorChar16*> pointers;
};

// The export against the tool's engine (which calls it, then reads the ids
// of the hits back): vs_tool = tool time / export time, timed alternately.
void SearchVsTool(benchmark::State& state, const std::vector<std::string>& names) {
  const auto k = static_cast<uint32_t>(state.range(1));
  const auto threads = static_cast<uint32_t>(state.range(2));
  const ExportPaths paths(names);
  const std::vector<const VelmoorChar16*>& pointers = paths.pointers;
  std::vector<VelmoorTagHit> found(k);
  std::vector<tools::ShownHit> shown;
  std::string error;
  bool failed = false;
  const bench::Work search = [&] {
    uint32_t count = 0;
    failed |= VelmoorGpu_SearchTagFiles(pointers.data(), static_cast<uint32_t>(pointers.size()), kQuery, k, threads, found.data(), &count,
                                        nullptr) != VELMOOR_OK;
  };
  const bench::Work tool = [&] { failed |= !tools::QueryOnCpu(names, kQuery, k, threads, &VelmoorGpu_SearchTagFiles, shown, error); };
  bench::TimeAgainst(state, search, {{"tool", tool}});
  if (failed) state.SkipWithError("a search failed");
}

void BM_SearchTagFiles(benchmark::State& state) { SearchVsTool(state, {Utf8Path(g_files.Get(static_cast<uint64_t>(state.range(0))))}); }

void BM_SearchTagFilesThousandFiles(benchmark::State& state) { SearchVsTool(state, g_manyFiles.Get()); }

void SearchSizes(benchmark::internal::Benchmark* b) {
  const auto cores = static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency()));
  for (int64_t threads : {int64_t{1}, cores}) b->Args({10'000'000, 10, threads});
  b->ArgNames({"records", "k", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

BENCHMARK(BM_SearchTagFiles)->Apply(SearchSizes);
BENCHMARK(BM_SearchTagFilesThousandFiles)->Apply(SearchSizes);

// The export against one call of the hand-written mapped scan (mapped with
// no populate, POPCNT, the same threads), on the same files, timed
// alternately: vs_mapped_scan = scan time / export time (goal: at least 0.9).
// Both answers are compared once first.
void SearchVsMappedScan(benchmark::State& state, const std::vector<std::string>& names) {
  const auto k = static_cast<uint32_t>(state.range(1));
  const auto threads = static_cast<uint32_t>(state.range(2));
  const ExportPaths paths(names);
  const std::vector<const VelmoorChar16*>& pointers = paths.pointers;
  std::vector<VelmoorTagHit> found(k);
  std::vector<ScoredRecord> scanned;
  uint32_t count = 0;
  bool failed = false;
  const bench::Work search = [&] {
    failed |= VelmoorGpu_SearchTagFiles(pointers.data(), static_cast<uint32_t>(pointers.size()), kQuery, k, threads, found.data(), &count,
                                        nullptr) != VELMOOR_OK;
  };
  const bench::Work mapped = [&] {
    failed |= names.size() == 1 ? !MappedTagScan(names[0], kQuery, k, threads, scanned, Populate::kOnFault)
                                : !MappedTagScanFiles(names, kQuery, k, threads, scanned, Populate::kOnFault);
  };
  search();
  mapped();
  bool same = !failed && scanned.size() == count;
  for (uint32_t r = 0; same && r < count; ++r)
    same = scanned[r].file == found[r].file && scanned[r].index == found[r].index && scanned[r].score == found[r].score;
  if (!same) {
    state.SkipWithError("the export and the mapped scan disagree");
    return;
  }
  bench::TimeAgainst(state, search, {{"mapped_scan", mapped}});
  if (failed) state.SkipWithError("a search failed");
}

void BM_ExportVsMappedScan(benchmark::State& state) {
  SearchVsMappedScan(state, {Utf8Path(g_files.Get(static_cast<uint64_t>(state.range(0))))});
}

void BM_ExportVsMappedScanThousandFiles(benchmark::State& state) { SearchVsMappedScan(state, g_manyFiles.Get()); }

BENCHMARK(BM_ExportVsMappedScan)->Apply(SearchSizes);
BENCHMARK(BM_ExportVsMappedScanThousandFiles)->Apply(SearchSizes);
BENCHMARK(BM_MappedScan)->Apply(EngineSizes);
BENCHMARK(BM_CpuEngine)->Apply(EngineSizes);
BENCHMARK(BM_CpuEngineThousandFiles)->Apply(EngineSizes);

}  // namespace
}  // namespace velmoor
