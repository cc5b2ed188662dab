// The functions the GPU module (velmoor_gpu.wasm) imports from JavaScript,
// declared for emscripten's linker as module_imports.js does for the other
// module. The bodies are the package's own (lib/gpu.js gathers them); these
// stubs are never run.
mergeInto(LibraryManager.library, {
  // The WebGPU calls of the GPU backend (gpu/context/device_calls_webgpu.h).
  velmoor_webgpu_describe_adapter: function () {},
  velmoor_webgpu_request_device: function () {},
  velmoor_webgpu_create_shader_module: function () {},
  velmoor_webgpu_create_binding_layout: function () {},
  velmoor_webgpu_create_compute_pipeline: function () {},
  velmoor_webgpu_create_buffer: function () {},
  velmoor_webgpu_create_bind_group: function () {},
  velmoor_webgpu_write_buffer: function () {},
  velmoor_webgpu_begin_commands: function () {},
  velmoor_webgpu_dispatch: function () {},
  velmoor_webgpu_copy_after_pass: function () {},
  velmoor_webgpu_submit: function () {},
  velmoor_webgpu_wait: function () {},
  velmoor_webgpu_release: function () {},
  // Tag index files held by JavaScript (gpu/tags/tag_sources_wasm.h).
  velmoor_tag_source_read: function () {},
});
