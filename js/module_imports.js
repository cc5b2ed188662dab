// The functions the WebAssembly module imports from JavaScript, declared for
// emscripten's linker: a call the C++ makes of a name not listed here fails
// the link. The bodies are the package's own (lib/module.js gathers them
// from the files that implement each part); these stubs are never run.
mergeInto(LibraryManager.library, {
  // The monotonic clock (raster/window/system_counter_wasm.cpp).
  velmoor_clock_milliseconds: function () {},
  // The canvas window system (raster/window/canvas_imports_wasm.h).
  velmoor_canvas_prepare: function () {},
  velmoor_canvas_create: function () {},
  velmoor_canvas_show: function () {},
  velmoor_canvas_destroy: function () {},
  velmoor_canvas_take_events: function () {},
  velmoor_canvas_client_width: function () {},
  velmoor_canvas_client_height: function () {},
  velmoor_canvas_move_cursor: function () {},
  velmoor_canvas_show_cursor: function () {},
  velmoor_canvas_fill_rect: function () {},
  velmoor_canvas_put_image: function () {},
  // Tag index files held by JavaScript (gpu/tags/tag_sources_wasm.h).
  velmoor_tag_source_read: function () {},
});
