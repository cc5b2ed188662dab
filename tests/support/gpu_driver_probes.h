// Known-answer probes of the GPU driver, each run once per test process on
// the first call: work whose result is known is done through the exports
// and compared. A test of that work skips, printing the probe's finding,
// only when the probe finds a driver that reports success and hands back
// wrong results (or, for scores, no adapter at all); an export that reports
// a failure is left for the tests themselves to show.
#pragma once

#include <string>

namespace velmoor::test {

// Empty when VelmoorGpu_ScoreTags gives right scores here; otherwise why
// no score can be checked.
const std::string& WhyGpuScoresCannotBeChecked();

// Empty when VelmoorGpu_RenderCommands draws a command whose shader loops
// run far past 65,535 passes completely here; otherwise why such commands
// cannot be checked (a device that ends long loops early, which the backend
// does not know of and so does not draw them on the CPU instead).
const std::string& WhyLongShaderLoopsCannotBeChecked();

}  // namespace velmoor::test
