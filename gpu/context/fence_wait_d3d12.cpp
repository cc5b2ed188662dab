/*
 * Both waits read the fence before arming the event, so work that has already finished costs no
 * wait.
 */
#include "gpu/context/fence_wait_d3d12.h"

namespace velmoor {
namespace {

constexpr uint64_t kLostDeviceFenceValue = UINT64_MAX;

}  // namespace

bool FenceEvent::Create() noexcept {
  Close();
  handle_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return handle_ != nullptr;
}

void FenceEvent::Close() noexcept {
  // The member is cleared as the handle is taken, so closing again, as the destructor does, finds
  // nothing.
  if (HANDLE handle = std::exchange(handle_, nullptr)) CloseHandle(handle);
}

bool AwaitFence(ID3D12Fence* fence, HANDLE event, uint64_t value) noexcept {
  if (fence->GetCompletedValue() < value) {
    if (FAILED(fence->SetEventOnCompletion(value, event))) return false;
    if (WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0) return false;
  }
  // A lost device's all-ones value also passes the comparison above, so it has to be told apart
  // here.
  return fence->GetCompletedValue() != kLostDeviceFenceValue;
}

void DrainFence(ID3D12Fence* fence, HANDLE event, uint64_t value) noexcept {
  if (fence->GetCompletedValue() >= value) return;
  if (event != nullptr && SUCCEEDED(fence->SetEventOnCompletion(value, event)) && WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0)
    return;
  while (fence->GetCompletedValue() < value) Sleep(1);
}

}  // namespace velmoor
