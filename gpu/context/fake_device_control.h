// Test-only control of the fault-injecting GPU device (the *_fake.cpp
// backend files): which step fails next, the objects it has created and
// released, and the frame limits it reports. The fake executes frame plans
// and scoring on the CPU with the shader's rules, so whatever does not fail
// gives the pixels and scores of a real device. Single-threaded use: the
// tests set and read it between export calls.
#pragma once

#include <cstdint>

#include "gpu/render/frame_plan.h"

namespace velmoor::fake {

// The steps a device call takes, in the order the calls take them. Every
// occurrence of a step counts, across calls, from the last ResetFakeDevice.
enum class FakeStep : uint8_t {
  kAdapter,                 // the adapter rule: VelmoorGpu_Probe, each bring-up, each scoring call
  kBringUp,                 // one object of a bring-up (render device: 6 per bring-up; scorer: 3 per call)
  kCommandBuffer,           // creation of the render's command buffer
  kPixelBuffers,            // creation of the pixel buffer (1st occurrence) or its readback buffer (2nd)
  kScorerBuffers,           // creation of one of the scorer's 4 buffers
  kMap,                     // mapping of an upload or readback buffer
  kRecord,                  // recording of one submission (fails before anything is submitted)
  kSubmit,                  // the submission itself (work may be in flight)
  kWait,                    // the wait for it (the work ran)
  kDeviceRemovedAfterWait,  // the wait ends, but the device was removed
  kCount,
};

inline constexpr uint32_t kRenderBringUpSteps = 6;  // device, queue, command allocation, fence and event, two pipelines
inline constexpr uint32_t kScorerBringUpSteps = 3;  // device, command allocation, pipeline
inline constexpr uint32_t kScorerBufferCount = 4;   // masks, scores, readback, constants

// Everything the fake creates, counted by kind.
enum class FakeObject : uint8_t {
  kRenderDevice,   // the RenderDevice itself
  kBringUpObject,  // each object a render bring-up makes
  kCommandBuffer,
  kPixelBuffer,
  kReadbackBuffer,
  kScorerObject,  // each object or buffer of a scoring call
  kCount,
};

// Fails the `occurrence`-th (1 = next) occurrence of `step` from now; one
// fault at a time, cleared once it has fired.
void FailAt(FakeStep step, uint32_t occurrence = 1);
// True while a fault set by FailAt has not fired yet.
bool FaultPending();

// Clears the fault, the step counts and the object counts, and sets the
// limits later bring-ups report. Call with no device alive (after a trim).
void ResetFakeDevice(const FrameLimits& limits = {});

uint32_t CreatedObjects(FakeObject kind);
uint32_t ReleasedObjects(FakeObject kind);
// Created minus released, over every kind.
int64_t LiveObjects();
int64_t LiveObjects(FakeObject kind);

// Calls that broke the backend's contract (a view outside the pixel buffer,
// a dispatch over the limit, a submission without its buffers, a double
// release); the tests expect none.
uint32_t ContractBreaches();

// For the fake backend files: whether this occurrence of `step` fails, and
// the object counts.
bool StepFails(FakeStep step);
void CountCreated(FakeObject kind);
void CountReleased(FakeObject kind);
void CountBreach();
FrameLimits ConfiguredFrameLimits();

}  // namespace velmoor::fake
