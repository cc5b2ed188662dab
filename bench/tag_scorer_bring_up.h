// The per-call bring-up of the GPU tag scorer, step by step, with the
// backend's own pieces in the order a scoring call makes them.
#pragma once

namespace velmoor {

struct ScorerBringUpTimes {
  double instanceMs = 0;  // instance and adapter choice
  double deviceMs = 0;    // logical device and command pool
  double compileMs = 0;   // shader source to bytecode
  double pipelineMs = 0;  // module, layouts, pipeline
  double releaseMs = 0;   // everything destroyed again
};

// One bring-up and release; false when a step fails or no adapter qualifies.
bool TimeScorerBringUp(ScorerBringUpTimes& out);

}  // namespace velmoor
