// The browser gives the WebAssembly module no file system: JavaScript reads
// files (or Blobs) itself and hands the module their bytes
// (tag_sources_wasm.h). No path opens here.
#include "gpu/tags/read_only_file.h"

namespace velmoor {

ReadOnlyFile::~ReadOnlyFile() = default;

OpenOutcome ReadOnlyFile::Open(const VelmoorChar16*) { return OpenOutcome::kCannotOpen; }

bool ReadOnlyFile::ReadAt(uint64_t, std::span<std::byte>) noexcept { return false; }

bool ReadOnlyFile::Unchanged() const noexcept { return false; }

bool IdentifyPath(const VelmoorChar16*, FileIdentity&) { return false; }

}  // namespace velmoor
