/*
 * Takes HLSL text through one shaderc compile and copies the SPIR-V words out. Each shaderc handle
 * is owned by a unique_ptr, so every early return releases what was made so far. The caller's
 * vector is touched only once the compile has succeeded and its length is checked.
 */
#include "gpu/context/hlsl_compiler_vulkan.h"

#include <shaderc/shaderc.h>

#include <cstring>
#include <memory>
#include <new>

namespace velmoor {
namespace {

// These deleters are not called for null, so a failed initialise needs no special case.
struct CompilerRelease {
  void operator()(shaderc_compiler_t compiler) const { shaderc_compiler_release(compiler); }
};
struct OptionsRelease {
  void operator()(shaderc_compile_options_t options) const { shaderc_compile_options_release(options); }
};
struct ResultRelease {
  void operator()(shaderc_compilation_result_t result) const { shaderc_result_release(result); }
};

}  // namespace

bool CompileHlslCompute(std::string_view source, const char* entryPoint, std::vector<uint32_t>& spirv) {
  const std::unique_ptr<shaderc_compiler, CompilerRelease> compiler(shaderc_compiler_initialize());
  const std::unique_ptr<shaderc_compile_options, OptionsRelease> options(shaderc_compile_options_initialize());
  if (!compiler || !options) return false;
  shaderc_compile_options_set_source_language(options.get(), shaderc_source_language_hlsl);
  shaderc_compile_options_set_target_env(options.get(), shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_0);
  shaderc_compile_options_set_optimization_level(options.get(), shaderc_optimization_level_performance);
  // Without these every register lands on binding 0 of set 0.
  shaderc_compile_options_set_hlsl_register_set_and_binding(options.get(), "t0", "0", "0");
  // The arguments are register, set and binding: u0 goes to binding 1 of set 0.
  shaderc_compile_options_set_hlsl_register_set_and_binding(options.get(), "u0", "0", "1");
  shaderc_compile_options_set_hlsl_register_set_and_binding(options.get(), "b0", "0", "2");

  const std::unique_ptr<shaderc_compilation_result, ResultRelease> result(shaderc_compile_into_spv(
      compiler.get(), source.data(), source.size(), shaderc_compute_shader, "velmoor.hlsl", entryPoint, options.get()));
  // Source that does not compile still yields a result object, so a non-null pointer alone proves
  // nothing.
  if (!result || shaderc_result_get_compilation_status(result.get()) != shaderc_compilation_status_success) return false;
  const size_t bytes = shaderc_result_get_length(result.get());
  // SPIR-V is made of 32-bit words: 1024 bytes give 256 words, while 1022 would leave a partial
  // one.
  if (bytes == 0 || bytes % sizeof(uint32_t) != 0) return false;
  try {
    spirv.resize(bytes / sizeof(uint32_t));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The bytes belong to the result and go with it, hence the copy.
  std::memcpy(spirv.data(), shaderc_result_get_bytes(result.get()), bytes);
  return true;
}

}  // namespace velmoor
