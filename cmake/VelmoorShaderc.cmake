# velmoor_shaderc: shaderc's static libraries for compiling HLSL at run time.
#
# Debian 12's shared libshaderc.so.1 is unusable (it leaves glslang and
# SPIRV-Tools symbols undefined, and supplying them makes the first compile
# crash), so the static shaderc_combined is linked together with the glslang
# and SPIRV-Tools archives in one group, then pthread. The shared library
# keeps their symbols out of its export table (velmoor_hide_archive_symbols).
find_package(Threads REQUIRED)
find_path(VELMOOR_SHADERC_INCLUDE_DIR shaderc/shaderc.h REQUIRED)

set(velmoor_shaderc_archives
  shaderc_combined glslang MachineIndependent OGLCompiler OSDependent GenericCodeGen HLSL SPIRV SPIRV-Tools-opt SPIRV-Tools)
set(velmoor_shaderc_targets)
foreach(archive IN LISTS velmoor_shaderc_archives)
  find_library(VELMOOR_ARCHIVE_${archive} NAMES lib${archive}.a REQUIRED)
  add_library(velmoor_archive_${archive} STATIC IMPORTED)
  set_target_properties(velmoor_archive_${archive} PROPERTIES IMPORTED_LOCATION ${VELMOOR_ARCHIVE_${archive}})
  list(APPEND velmoor_shaderc_targets velmoor_archive_${archive})
endforeach()
list(JOIN velmoor_shaderc_targets "," velmoor_shaderc_group)

add_library(velmoor_shaderc INTERFACE)
target_include_directories(velmoor_shaderc SYSTEM INTERFACE ${VELMOOR_SHADERC_INCLUDE_DIR})
target_link_libraries(velmoor_shaderc INTERFACE "$<LINK_GROUP:RESCAN,${velmoor_shaderc_group}>" Threads::Threads)

function(velmoor_hide_archive_symbols target)
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
endfunction()
