/*
 * Sends tick reads and the tick rate to a replaceable clock, or to the system's counter while none
 * is set.
 */
#include "raster/window/counter.h"

#include "raster/window/system_counter.h"

namespace velmoor {
namespace {
constinit const CounterSource* g_counterSource = nullptr;
}  // namespace

int64_t ReadCounter() noexcept { return g_counterSource != nullptr ? g_counterSource->read() : ReadSystemCounter(); }

int64_t CounterFrequency() noexcept { return g_counterSource != nullptr ? g_counterSource->frequency : SystemCounterFrequency(); }

// Keeps only the pointer, so the source must outlive its use.
void SetCounterSource(const CounterSource* source) noexcept { g_counterSource = source; }

}  // namespace velmoor
