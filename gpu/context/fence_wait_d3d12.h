// Waiting on a fence with a Win32 event, for the renderer and the scorer.
#pragma once

#include <d3d12.h>

#include <cstdint>
#include <utility>

namespace velmoor {

// An auto-reset, initially unsignalled, unnamed event, closed exactly once.
class FenceEvent {
 public:
  FenceEvent() = default;
  FenceEvent(const FenceEvent&) = delete;
  FenceEvent& operator=(const FenceEvent&) = delete;
  ~FenceEvent() { Close(); }

  bool Create() noexcept;
  void Close() noexcept;
  HANDLE Get() const noexcept { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// Blocks, with no time-out, until `fence` reaches `value`: SetEventOnCompletion
// on `event` and a wait on it, unless the fence is there already. False when
// the wait cannot be set up or fails, or when the device is lost (a removed
// device reports every fence value as all ones), so the work's results must
// not be used.
bool AwaitFence(ID3D12Fence* fence, HANDLE event, uint64_t value) noexcept;

// Before objects are given back after a failed submission: waits for `value`
// like AwaitFence but, when the event cannot be used, polls the fence instead.
// Returns early only when the device is lost and nothing runs any more.
void DrainFence(ID3D12Fence* fence, HANDLE event, uint64_t value) noexcept;

}  // namespace velmoor
