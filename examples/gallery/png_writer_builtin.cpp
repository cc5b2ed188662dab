// The sheet as an uncompressed PNG, for builds without libpng (the
// mingw-w64 cross-build).
#include "examples/common/stored_png.h"
#include "examples/gallery/gallery.h"

namespace gallery {

bool WritePng(const std::string& path, const Image& image) {
  return velmoor::examples::WritePng(path, image.pixels.data(), image.width, image.height);
}

}  // namespace gallery
