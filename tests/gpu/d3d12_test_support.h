// Observations of the Direct3D 12 backend that only the Windows build's tests
// make: blobs of the test-only shader compiler still alive, and threads of
// the process (under Wine every live device keeps a worker thread).
#pragma once

#include <windows.h>
// tlhelp32.h needs the types windows.h defines.
#include <tlhelp32.h>

namespace velmoor::test {

// Blobs the test-only compiler handed out and that are still alive; -1 when
// another compiler is loaded.
inline long LiveCompilerBlobs() {
  HMODULE compiler = GetModuleHandleW(L"d3dcompiler_47.dll");
  if (compiler == nullptr) return -1;
  using Counter = long(WINAPI*)();
  auto counter = reinterpret_cast<Counter>(reinterpret_cast<void*>(GetProcAddress(compiler, "VelmoorStandIn_LiveBlobs")));
  return counter == nullptr ? -1 : counter();
}

inline int ProcessThreadCount() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  int count = 0;
  const DWORD self = GetCurrentProcessId();
  if (Thread32First(snapshot, &entry)) {
    do {
      if (entry.th32OwnerProcessID == self) ++count;
    } while (Thread32Next(snapshot, &entry));
  }
  CloseHandle(snapshot);
  return count;
}

}  // namespace velmoor::test
