// The native GPU library's answers for the JavaScript package's WebGPU
// differential tests (js/test/gpu.test.js): for every request file N.in in
// the folder given, runs the call with VelmoorGpu's exports (Vulkan here)
// and writes the answer to N.out. The browser test loads both files, makes
// the same call on WebGPU and compares.
//
// Request: 12 little-endian int32 words, then the payload.
//   0 call: 1 RenderCommands, 2 RenderOperations, 3 ScoreTags, 4 TopTags
//   1 width (calls 1, 2) or mask count (3) or file bytes (4)
//   2 height  3 background  4 k (call 4)
//   5 operation words (call 2)  6 command words (calls 1, 2; -1: no commands)
//   7, 8 query low and high words  9, 10 budget low and high words  11 unused
//   payload: the operation words, then the command words (calls 1, 2); the
//   masks as pairs of words (3); the file's bytes, padded to whole words (4).
// Answer: the result as a uint32, then
//   calls 1, 2: width x height pixels (0xDEADBEEF where nothing was written);
//   call 3: count scores (0xFFFFFFFF where nothing was written);
//   call 4: the hit count, then that many indices, then their scores.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velmoor/gpu.h"

namespace {

constexpr uint32_t kUntouchedPixel = 0xDEADBEEFu;
constexpr uint32_t kUntouchedScore = 0xFFFFFFFFu;

std::vector<int32_t> ReadWords(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int32_t> words(bytes.size() / 4);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<int32_t>(static_cast<uint8_t>(bytes[4 * i]) | static_cast<uint8_t>(bytes[4 * i + 1]) << 8 |
                                    static_cast<uint8_t>(bytes[4 * i + 2]) << 16 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(bytes[4 * i + 3])) << 24);
  return words;
}

// The words the header says follow it.
size_t PayloadWords(const std::vector<int32_t>& r) {
  const auto u = [&](size_t i) { return size_t{static_cast<uint32_t>(r[i])}; };
  switch (r[0]) {
    case 1:
    case 2:
      return (r[0] == 2 ? u(5) : 0) + (r[6] < 0 ? 0 : u(6));
    case 3:
      return 2 * u(1);
    case 4:
      return (u(1) + 3) / 4;
    default:
      return 0;
  }
}

uint64_t Pair(const std::vector<int32_t>& w, size_t at) {
  return static_cast<uint32_t>(w[at]) | uint64_t{static_cast<uint32_t>(w[at + 1])} << 32;
}

std::vector<uint32_t> Answer(const std::vector<int32_t>& r, const std::filesystem::path& scratch) {
  const auto u = [&](size_t i) { return static_cast<uint32_t>(r[i]); };
  const uint64_t query = Pair(r, 7);
  const uint64_t budget = Pair(r, 9);
  std::vector<uint32_t> out{0};
  switch (r[0]) {
    case 1:
    case 2: {
      const uint32_t width = u(1), height = u(2);
      const bool sized = width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
      std::vector<uint32_t> pixels(sized ? uint64_t{width} * height : 1, kUntouchedPixel);
      const size_t opWords = r[0] == 2 ? u(5) : 0;
      const int32_t commandWords = r[6];
      const auto* ops = reinterpret_cast<const VelmoorOperation*>(r.data() + 12);
      const auto* commands = commandWords < 0 ? nullptr : reinterpret_cast<const VelmoorDrawCommand*>(r.data() + 12 + opWords);
      const uint32_t count = commandWords < 0 ? 0 : static_cast<uint32_t>(commandWords) / 7;
      const VelmoorDrawCommand none{};
      out[0] = r[0] == 1 ? VelmoorGpu_RenderCommands(count > 0 ? commands : &none, count, width, height, u(3), pixels.data(), budget)
                         : VelmoorGpu_RenderOperations(opWords > 0 ? ops : reinterpret_cast<const VelmoorOperation*>(&none),
                                                       static_cast<uint32_t>(opWords / 6), commands, count, width, height, u(3),
                                                       pixels.data(), budget);
      if (!sized) pixels.clear();
      out.insert(out.end(), pixels.begin(), pixels.end());
      return out;
    }
    case 3: {
      const uint32_t count = u(1);
      std::vector<uint64_t> masks(count);
      for (uint32_t i = 0; i < count; ++i) masks[i] = Pair(r, 12 + 2 * size_t{i});
      std::vector<uint32_t> scores(count, kUntouchedScore);
      const uint64_t none = 0;
      uint32_t unused = 0;
      out[0] = VelmoorGpu_ScoreTags(count > 0 ? masks.data() : &none, count, query, count > 0 ? scores.data() : &unused, budget);
      out.insert(out.end(), scores.begin(), scores.end());
      return out;
    }
    case 4: {
      const uint32_t bytes = u(1), k = u(4);
      {
        std::ofstream file(scratch, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(r.data() + 12), bytes);
      }
      const std::u16string path = scratch.u16string();
      std::vector<uint32_t> indices(k > 0 ? k : 1), scores(k > 0 ? k : 1);
      uint32_t hits = 0;
      out[0] =
          VelmoorGpu_TopTags(reinterpret_cast<const VelmoorChar16*>(path.c_str()), query, k, indices.data(), scores.data(), &hits, budget);
      std::filesystem::remove(scratch);
      out.push_back(hits);
      out.insert(out.end(), indices.begin(), indices.begin() + hits);
      out.insert(out.end(), scores.begin(), scores.begin() + hits);
      return out;
    }
    default:
      return {0xFFFFFFFFu};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmoor_gpu_oracle FOLDER (answers every N.in there with N.out)\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".in") continue;
    const std::vector<int32_t> request = ReadWords(entry.path());
    if (request.size() < 12 || request.size() < 12 + PayloadWords(request)) return 2;
    const std::vector<uint32_t> answer = Answer(request, folder / "oracle-index.vmgi");
    std::filesystem::path target = entry.path();
    target.replace_extension(".out");
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // Little-endian words, as the browser reads them.
    for (const uint32_t word : answer) {
      const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16),
                             static_cast<char>(word >> 24)};
      out.write(bytes, 4);
    }
  }
  return 0;
}
