// The caches Windows describes for the processors of this machine.
#include <windows.h>

#include <cstddef>

#include "common/cache_size.h"

namespace velmoor {

namespace {

// The largest level's size among the cache entries in `records`.
size_t LastLevelOf(const unsigned char* records, DWORD length) {
  int bestLevel = 0;
  size_t bestBytes = 0;
  for (DWORD offset = 0; length - offset >= offsetof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX, Cache);) {
    const auto* entry = reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(records + offset);
    if (entry->Size == 0 || entry->Size > length - offset) break;
    if (entry->Relationship == RelationCache && entry->Cache.Type != CacheInstruction && entry->Cache.Level > bestLevel) {
      bestLevel = entry->Cache.Level;
      bestBytes = entry->Cache.CacheSize;
    }
    offset += entry->Size;
  }
  return bestBytes;
}

}  // namespace

size_t ReportedLastLevelCacheBytes() noexcept {
  // Enough for the caches of a few dozen cores; a larger machine's list is
  // read into a block of the process heap, given back at once, so no
  // operator new is involved either way.
  alignas(8) unsigned char local[16384];
  DWORD length = sizeof local;
  if (GetLogicalProcessorInformationEx(RelationCache, reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(local), &length)) {
    return LastLevelOf(local, length);
  }
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
  void* block = HeapAlloc(GetProcessHeap(), 0, length);
  if (block == nullptr) return 0;
  size_t bytes = 0;
  if (GetLogicalProcessorInformationEx(RelationCache, static_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(block), &length)) {
    bytes = LastLevelOf(static_cast<const unsigned char*>(block), length);
  }
  HeapFree(GetProcessHeap(), 0, block);
  return bytes;
}

}  // namespace velmoor
