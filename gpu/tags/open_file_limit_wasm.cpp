// The WebAssembly module opens no files (read_only_file_wasm.cpp), so it holds
// no descriptors to ration: the tag sources JavaScript hands it are in memory.
#include "gpu/tags/open_file_limit.h"

namespace velmoor {

uint32_t OpenFileAllowance() { return 4096; }

}  // namespace velmoor
