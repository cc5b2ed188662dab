#include "gpu/tags/open_file_limit.h"

namespace velmoor {

// Files are read through handles and views, which have no small per-process
// limit; this only keeps a query over a great many files from holding them
// all at once.
uint32_t OpenFileAllowance() { return kMaxOpenTagFiles; }

}  // namespace velmoor
