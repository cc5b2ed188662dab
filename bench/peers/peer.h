// Peer libraries drawing the raster benchmark's workloads their own way, into
// the same pixel buffer our renderer draws into. Each peer is one file that
// CMake builds in when it finds the library; the file adds the peer to
// Peers() as the program starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "velmoor/raster.h"

namespace velmoor::bench {

enum class WorkloadKind { kClear, kRects, kDiscs, kLines, kLongLines };

// A run of pixels our renderer writes: words first .. first + length - 1.
struct Run {
  size_t first, length;
};

// One workload of the raster benchmark. The buffer is 32-bit 0x00RRGGBB,
// rows of `width` words with no padding.
struct Workload {
  WorkloadKind kind;
  uint32_t* pixels;
  int32_t width, height;
  uint32_t color;                               // clears
  const std::vector<VelmoorDrawCommand>* cmds;  // rects, discs, lines
  const std::vector<Run>* runs;                 // the rows our renderer writes, in order
};

struct Peer {
  const char* name;  // as in the counters: vs_<name>, diff_<name>
  // The peer's drawing of the workload, set up once (surfaces, contexts,
  // converted arrays); an empty function when the peer cannot draw it.
  std::function<std::function<void()>(const Workload&)> prepare;
};

std::vector<Peer>& Peers();

struct PeerRegistration {
  explicit PeerRegistration(Peer peer) { Peers().push_back(std::move(peer)); }
};

}  // namespace velmoor::bench
