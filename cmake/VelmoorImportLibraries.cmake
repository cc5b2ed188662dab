# MSVC-style import libraries for a mingw-w64 build. The GNU linker makes
# <Name>.dll.a; MSVC's linker (and lld-link) want <Name>.lib. Both come from
# the same .def file, so both name exactly the DLL's exports.
find_program(VELMOOR_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED
             DOC "llvm-dlltool, which writes MSVC-style import libraries from .def files (Debian package llvm)")

# velmoor_msvc_import_library(<target> <file.def>): writes <target>.lib beside
# the target's .dll.a and records it in the global property
# VELMOOR_MSVC_IMPORT_LIBRARIES for the install rules.
function(velmoor_msvc_import_library target def)
  set(lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${target}.lib)
  add_custom_command(
    OUTPUT ${lib}
    COMMAND ${VELMOOR_LLVM_DLLTOOL} -m i386:x86-64 -d ${def} -D ${target}.dll -l ${lib}
    DEPENDS ${def}
    COMMENT "Writing the MSVC import library ${target}.lib"
    VERBATIM)
  add_custom_target(${target}_msvc_import_library ALL DEPENDS ${lib})
  set_property(GLOBAL APPEND PROPERTY VELMOOR_MSVC_IMPORT_LIBRARIES ${lib})
endfunction()
