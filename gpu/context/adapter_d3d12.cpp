#include "gpu/context/adapter_d3d12.h"

#include "common/result.h"
#include "gpu/context/adapter_choice.h"

namespace velmoor {

uint32_t SelectAdapter(ComRef<IDXGIAdapter1>& chosen, DXGI_ADAPTER_DESC1* description) {
  chosen.Reset();
  ComRef<IDXGIFactory4> factory;
  if (FAILED(CreateDXGIFactory1(IID_PPV_ARGS(factory.Put())))) return kNoAdapter;

  AdapterChoice choice;
  // Any failure to enumerate ends the enumeration, not only DXGI_ERROR_NOT_FOUND.
  for (UINT index = 0;; ++index) {
    ComRef<IDXGIAdapter1> adapter;  // the enumeration's reference, dropped at the end of each turn
    if (FAILED(factory->EnumAdapters1(index, adapter.Put()))) break;

    DXGI_ADAPTER_DESC1 record = {};
    if (FAILED(adapter->GetDesc1(&record))) continue;
    if ((record.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0) continue;
    // Support test only: with no output pointer no device is created.
    if (FAILED(D3D12CreateDevice(adapter.Get(), kMinimumFeatureLevel, __uuidof(ID3D12Device), nullptr))) continue;
    if (!choice.Consider(0, record.DedicatedVideoMemory)) continue;

    chosen.Share(adapter.Get());
    if (description != nullptr) *description = record;
  }
  return choice.HasChoice() ? kOk : kNoAdapter;
}

HRESULT CreateDeviceOn(IDXGIAdapter1* adapter, ComRef<ID3D12Device>& device) {
  return D3D12CreateDevice(adapter, kMinimumFeatureLevel, IID_PPV_ARGS(device.Put()));
}

}  // namespace velmoor
