// Gives back everything VelmoorRaster keeps between calls for drawing: the
// cached GDI objects, the calling thread's scene storage, the threaded
// renderer's kept storage for command rows, and the cube table.
#pragma once

namespace velmoor {

void TrimRetainedResources() noexcept;

}  // namespace velmoor
