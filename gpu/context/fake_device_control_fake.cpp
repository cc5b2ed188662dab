/*
 * Keeps one process-wide record of step counts, a single armed fault, object tallies and frame
 * limits. The fake backend calls StepFails at each step, which advances that step's count and
 * compares it with the absolute number FailAt stored. The Count functions fill the tallies that
 * the tests read back. ResetFakeDevice replaces the whole record, so objects made before it would
 * later be released against zeroed counts.
 */
#include <array>

#include "gpu/context/fake_device_control.h"

namespace velmoor::fake {
namespace {

constexpr auto kStepCount = static_cast<size_t>(FakeStep::kCount);
constexpr auto kObjectCount = static_cast<size_t>(FakeObject::kCount);

struct FakeState {
  std::array<uint32_t, kStepCount> occurrences{};
  bool pending = false;
  FakeStep failingStep = FakeStep::kCount;
  uint32_t failingOccurrence = 0;
  std::array<uint32_t, kObjectCount> created{};
  std::array<uint32_t, kObjectCount> released{};
  uint32_t breaches = 0;
  FrameLimits limits;
};

FakeState& State() {
  static FakeState state;
  return state;
}

}  // namespace

void FailAt(FakeStep step, uint32_t occurrence) {
  FakeState& s = State();
  s.pending = true;
  s.failingStep = step;
  // Stored as an absolute count so that StepFails needs only an equality test: after 4 kMap
  // occurrences, FailAt(kMap, 2) stores 6.
  s.failingOccurrence = s.occurrences[static_cast<size_t>(step)] + occurrence;
}

bool FaultPending() { return State().pending; }

void ResetFakeDevice(const FrameLimits& limits) { State() = FakeState{.limits = limits}; }

uint32_t CreatedObjects(FakeObject kind) { return State().created[static_cast<size_t>(kind)]; }
uint32_t ReleasedObjects(FakeObject kind) { return State().released[static_cast<size_t>(kind)]; }

// Never negative, because CountReleased refuses to let releases pass creations of the same kind.
int64_t LiveObjects(FakeObject kind) { return int64_t{CreatedObjects(kind)} - ReleasedObjects(kind); }

int64_t LiveObjects() {
  int64_t live = 0;
  for (size_t kind = 0; kind < kObjectCount; ++kind) live += LiveObjects(static_cast<FakeObject>(kind));
  return live;
}

uint32_t ContractBreaches() { return State().breaches; }

bool StepFails(FakeStep step) {
  FakeState& s = State();
  // Counted even with no fault set, because FailAt adds to this number.
  const uint32_t occurrence = ++s.occurrences[static_cast<size_t>(step)];
  if (!s.pending || step != s.failingStep || occurrence != s.failingOccurrence) return false;
  s.pending = false;
  return true;
}

void CountCreated(FakeObject kind) { ++State().created[static_cast<size_t>(kind)]; }

void CountReleased(FakeObject kind) {
  FakeState& s = State();
  // A release of what was never made would hide a leak elsewhere in the count.
  if (s.released[static_cast<size_t>(kind)] >= s.created[static_cast<size_t>(kind)]) {
    ++s.breaches;
    return;
  }
  ++s.released[static_cast<size_t>(kind)];
}

void CountBreach() { ++State().breaches; }

FrameLimits ConfiguredFrameLimits() { return State().limits; }

}  // namespace velmoor::fake
