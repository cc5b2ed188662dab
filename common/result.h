// Result codes of every export.
#pragma once

#include <cstdint>

#include "velmoor/types.h"

namespace velmoor {

enum Result : uint32_t {
  kOk = VELMOOR_OK,
  kInvalidArgument = VELMOOR_INVALID_ARGUMENT,
  kNoAdapter = VELMOOR_NO_ADAPTER,
  kOverBudget = VELMOOR_OVER_BUDGET,
  kGpuFailure = VELMOOR_GPU_FAILURE,
  kFileInvalid = VELMOOR_FILE_INVALID,
};

}  // namespace velmoor
