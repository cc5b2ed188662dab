// Helper threads on Windows: the process's default system thread pool. Its
// threads belong to the system, so the library keeps no thread of its own:
// nothing is left to stop at unload, no thread is ever waited for under the
// loader lock, and each call waits only for its own work items, which run
// nothing but the call's work.
#include <windows.h>

#include <bit>
#include <thread>

#include "raster/cpu/helper_threads.h"

namespace velmoor::raster {

namespace {

struct HelpedCall {
  HelperWork work;
  void* context;
};

VOID CALLBACK RunHelper(PTP_CALLBACK_INSTANCE, PVOID call, PTP_WORK) {
  const auto& helped = *static_cast<const HelpedCall*>(call);
  helped.work(helped.context);
}

}  // namespace

uint32_t UsableProcessorCount() noexcept {
  DWORD_PTR processMask = 0, systemMask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) && processMask != 0) {
    return static_cast<uint32_t>(std::popcount(static_cast<unsigned long long>(processMask)));
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1;
}

void RunWithHelpers(HelperWork work, void* context, uint32_t helpers) noexcept {
  HelpedCall call{work, context};
  PTP_WORK items = helpers > 0 ? CreateThreadpoolWork(RunHelper, &call, nullptr) : nullptr;
  if (items != nullptr) {
    for (uint32_t i = 0; i < helpers; ++i) SubmitThreadpoolWork(items);
  }
  work(context);
  if (items != nullptr) {
    // Items not started by now would find nothing left to do.
    WaitForThreadpoolWorkCallbacks(items, TRUE);
    CloseThreadpoolWork(items);
  }
}

}  // namespace velmoor::raster
