# velmoor_shared_library(<Name> EXPORT_NAME <short> DESCRIPTION <text>
#                        DEF <file.def> OBJECTS <object-lib> [LIBS ...])
#
# Every library is built in two layers: an OBJECT library with all of its
# code (exports included), and the shared library made from those objects.
# Hosts and export tests load the shared library; tests of internal pieces
# and allocation-counting tests link the objects straight into the test.
#
# The shared library is Velmoor::<short> to hosts, inside this build (an
# alias) and once installed; it carries the project version (SONAME
# lib<Name>.so.<major> on Linux; on Windows the PE image version and a version
# resource described by DESCRIPTION). Everything it links stays private: a
# host links the library alone. Its debug sections may go to a separate
# file (VelmoorDebugInfo.cmake).
include(VelmoorDebugInfo)

function(velmoor_shared_library name)
  if(EMSCRIPTEN)
    # The browser has no shared libraries: js/ links the objects into one
    # WebAssembly module instead.
    return()
  endif()
  cmake_parse_arguments(ARG "" "EXPORT_NAME;DESCRIPTION;DEF;OBJECTS" "LIBS" ${ARGN})
  add_library(${name} SHARED)
  add_library(Velmoor::${ARG_EXPORT_NAME} ALIAS ${name})
  target_link_libraries(${name} PRIVATE ${ARG_OBJECTS} ${ARG_LIBS})
  target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                               $<BUILD_INTERFACE:${VELMOOR_GENERATED_INCLUDE_DIR}>
                                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  set_target_properties(${name} PROPERTIES
    EXPORT_NAME ${ARG_EXPORT_NAME}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  if(WIN32)
    target_sources(${name} PRIVATE ${ARG_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "")
    velmoor_version_resource(${name} "${ARG_DESCRIPTION}")
    if(MINGW)
      velmoor_msvc_import_library(${name} ${ARG_DEF})
    endif()
  endif()
  velmoor_split_debug_info(${name})
endfunction()
