// The tag search on the processor behind VelmoorGpu_SearchTagFiles: the
// named files read and scored by tag_scan.h on the caller's choice of
// threads, with the export's checks and results.
#pragma once

#include <cstdint>

#include "velmoor/gpu.h"

namespace velmoor {

// The most threads one search starts: beyond the cores they help only while
// reads wait on storage.
inline constexpr uint32_t kMaxSearchThreads = 1024;

// What *failedFile holds when no file failed.
inline constexpr uint32_t kNoFailedFile = 0xFFFFFFFFu;

// VelmoorGpu_SearchTagFiles, short of catching what escapes (std::bad_alloc,
// or an error starting the first thread). gpu.h has the rules.
uint32_t SearchTagFiles(const VelmoorChar16* const* paths, uint32_t fileCount, uint64_t query, uint32_t k, uint32_t threads,
                        VelmoorTagHit* hits, uint32_t* hitCount, uint32_t* failedFile);

}  // namespace velmoor
