#include "raster/window/x11_library_x11.h"

#include <dlfcn.h>

// The names to load; a test build points them at a library that does not
// exist, to check that everything but the window still works.
#ifndef VELMOOR_X11_LIBRARY_NAME
#define VELMOOR_X11_LIBRARY_NAME "libX11.so.6"
#endif
// A test build looks for another name, to run as on a libX11 older than 1.7.
#ifndef VELMOOR_X11_IO_ERROR_EXIT_HANDLER_NAME
#define VELMOOR_X11_IO_ERROR_EXIT_HANDLER_NAME "XSetIOErrorExitHandler"
#endif
#ifndef VELMOOR_XEXT_LIBRARY_NAME
#define VELMOOR_XEXT_LIBRARY_NAME "libXext.so.6"
#endif

namespace velmoor::x11 {
namespace {

template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return fn != nullptr;
}

bool LoadXlib(Library& library) {
  void* handle = dlopen(VELMOOR_X11_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  bool ok = true;
#define VELMOOR_X11_RESOLVE(name) ok = Resolve(handle, #name, library.name) && ok;
  VELMOOR_XLIB_FUNCTIONS(VELMOOR_X11_RESOLVE)
  Resolve(handle, VELMOOR_X11_IO_ERROR_EXIT_HANDLER_NAME, library.XSetIOErrorExitHandler);
  // Kept loaded even when incomplete: Xlib is never unloaded once mapped.
  return ok;
}

void LoadXshm(Library& library) {
  void* handle = dlopen(VELMOOR_XEXT_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return;
  bool ok = true;
  VELMOOR_XSHM_FUNCTIONS(VELMOOR_X11_RESOLVE)
#undef VELMOOR_X11_RESOLVE
  library.hasShm = ok;
}

}  // namespace

const Library* LoadFunctions() noexcept {
  // Thread-safe once-only loading, although the window exports run on one
  // thread: a host may open its window on any thread.
  static const Library* const loaded = []() -> const Library* {
    static Library library;
    if (!LoadXlib(library)) return nullptr;
    LoadXshm(library);
    return &library;
  }();
  return loaded;
}

}  // namespace velmoor::x11
