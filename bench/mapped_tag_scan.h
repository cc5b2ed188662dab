// A hand-written processor scan of one tag index file, the yardstick for
// velmoor-tags' cpu engine: the file mapped read-only and populated up
// front, each mask read from the mapping and scored with popcount, each
// thread keeping its own best k of a contiguous range by the insertion
// rule, and the threads' lists merged. No check of the file's header
// beyond its record count, and no guard against a file shrinking under it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmoor {

// (score, index) of the best k records, best first; empty if the file cannot be mapped.
std::vector<std::pair<uint32_t, uint32_t>> MappedTagScan(const std::string& path, uint64_t query, uint32_t k, unsigned threads);

}  // namespace velmoor
