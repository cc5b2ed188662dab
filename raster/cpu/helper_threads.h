// Other threads of the process helping the calling thread with one piece of
// work: the threaded renderer's only platform piece (helper_threads_posix.cpp
// keeps a WorkerPool of its own; helper_threads_win32.cpp uses the system's
// thread pool).
#pragma once

#include <cstdint>

namespace velmoor::raster {

using HelperWork = void (*)(void* context) noexcept;

// The processors this process may run on; at least 1.
uint32_t UsableProcessorCount() noexcept;

// Runs work(context) on the calling thread and, at the same time, on up to
// `helpers` other threads, and returns once every run has returned. Each run
// must take parts of one shared piece of work until none are left: then the
// work is done whichever helpers start and however late, and a helper that
// cannot be had (no thread could be made, all are busy with another call)
// is simply left out. No helper runs anything of the call after it returns.
void RunWithHelpers(HelperWork work, void* context, uint32_t helpers) noexcept;

}  // namespace velmoor::raster
