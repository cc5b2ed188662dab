// Adapter selection over DXGI and device creation on the chosen adapter,
// shared by the render context and the tag scorer.
#pragma once

#include <d3d12.h>
#include <dxgi1_4.h>

#include <cstdint>

#include "gpu/context/com_ref_d3d12.h"

namespace velmoor {

inline constexpr D3D_FEATURE_LEVEL kMinimumFeatureLevel = D3D_FEATURE_LEVEL_11_0;

// Hardware adapters (no software flag) that can make a device at the minimum
// feature level qualify; the one with the most dedicated memory wins, the
// later enumerated of two equal ones. Returns VELMOOR_OK with a reference on
// the chosen adapter in `chosen` (and, when `description` is non-null, its
// record), or VELMOOR_NO_ADAPTER when none qualifies. Uses objects of its own only, so any thread may call it.
uint32_t SelectAdapter(ComRef<IDXGIAdapter1>& chosen, DXGI_ADAPTER_DESC1* description);

// D3D12CreateDevice on `adapter` at the minimum feature level.
HRESULT CreateDeviceOn(IDXGIAdapter1* adapter, ComRef<ID3D12Device>& device);

}  // namespace velmoor
