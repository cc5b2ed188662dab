// The canvas's staging image, owned by the copy (present_wasm.cpp).
#pragma once

namespace velmoor::window_system {

// Gives back the staging image and the scaling maps (the window is going).
void ReleaseCanvasStaging() noexcept;

}  // namespace velmoor::window_system
