// Scoring on the fault-injecting device: the steps of a real scoring call
// (adapter, bring-up, buffers, maps, record, submit, wait), each counted and
// able to fail on cue, with popcount(mask & query) computed on the CPU. Every
// object made is released on every path.
#include <bit>
#include <vector>

#include "common/result.h"
#include "gpu/context/fake_device_control.h"
#include "gpu/tags/tag_scorer_backend.h"

namespace velmoor {
namespace {

using fake::FakeObject;
using fake::FakeStep;
using fake::StepFails;

// What one call has made, released in reverse order when it returns.
struct ScorerObjects {
  uint32_t made = 0;
  void Make() {
    ++made;
    fake::CountCreated(FakeObject::kScorerObject);
  }
  ScorerObjects() = default;
  ScorerObjects(const ScorerObjects&) = delete;
  ScorerObjects& operator=(const ScorerObjects&) = delete;
  ~ScorerObjects() {
    for (; made > 0; --made) fake::CountReleased(FakeObject::kScorerObject);
  }
};

}  // namespace

uint32_t ScoreTagsOnGpu(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores) {
  if (StepFails(FakeStep::kAdapter)) return kNoAdapter;
  ScorerObjects objects;
  for (uint32_t step = 0; step < fake::kScorerBringUpSteps; ++step) {
    if (StepFails(FakeStep::kBringUp)) return kGpuFailure;
    objects.Make();
  }
  for (uint32_t buffer = 0; buffer < fake::kScorerBufferCount; ++buffer) {
    if (StepFails(FakeStep::kScorerBuffers)) return kGpuFailure;
    objects.Make();
  }
  // The masks' upload mapping, then the scores' readback mapping.
  if (StepFails(FakeStep::kMap) || StepFails(FakeStep::kMap)) return kGpuFailure;
  if (StepFails(FakeStep::kRecord) || StepFails(FakeStep::kSubmit)) return kGpuFailure;
  std::vector<uint32_t> readback(count);
  for (uint32_t i = 0; i < count; ++i) readback[i] = static_cast<uint32_t>(std::popcount(masks[i] & query));
  if (StepFails(FakeStep::kWait) || StepFails(FakeStep::kDeviceRemovedAfterWait)) return kGpuFailure;
  for (uint32_t i = 0; i < count; ++i) scores[i] = readback[i];
  return kOk;
}

}  // namespace velmoor
