// Whether VelmoorGpu_ScoreTags gives right scores in this process, decided
// once by a known-answer probe: masks whose scores are known are scored
// through the export and compared. Tests that check scores skip only when
// the probe finds no adapter, or a driver that reports success and hands
// back wrong scores; a scorer that reports a failure is left for the tests
// themselves to show.
#pragma once

#include <string>

namespace velmoor::test {

// Empty when scores can be checked here; otherwise why not, as a skip
// prints it. The probe runs on the first call and prints its finding once.
const std::string& WhyGpuScoresCannotBeChecked();

}  // namespace velmoor::test
