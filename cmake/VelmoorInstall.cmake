# What an installed release holds and how a host finds it:
#   include/velmoor/         the public headers (version.h generated)
#   lib/, bin/               the two libraries; on Windows the DLLs in bin/ and
#                            both import libraries (.dll.a, .lib) in lib/
#   bin/                     velmoor-tags and velmoor-gallery
#   lib/cmake/Velmoor/       the CMake package: Velmoor::Raster, Velmoor::Gpu
#   lib/pkgconfig/           velmoor-raster.pc, velmoor-gpu.pc
#   share/man/man1/          the tools' manual pages (not on Windows)
#   share/doc/velmoor/       LICENSE, README.md, CHANGELOG.md, and in third-party/
#                            the notices of the code linked in statically
# Components: runtime (the libraries), development (headers, import
# libraries, CMake and pkg-config files), tools, docs.
include(CMakePackageConfigHelpers)

# velmoor_gzip(<in> <out>): writes <out> as <in> compressed at configure time
# (again whenever <in> changes), with no name or time stamp in the header so
# it depends only on the text.
find_program(VELMOOR_GZIP gzip)
function(velmoor_gzip in out)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${in})
  execute_process(COMMAND ${VELMOOR_GZIP} -9 -n -c ${in} OUTPUT_FILE ${out} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(VELMOOR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmoor)
set(VELMOOR_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmoor)

install(FILES
  ${PROJECT_SOURCE_DIR}/include/velmoor/types.h
  ${PROJECT_SOURCE_DIR}/include/velmoor/raster.h
  ${PROJECT_SOURCE_DIR}/include/velmoor/gpu.h
  ${VELMOOR_GENERATED_INCLUDE_DIR}/velmoor/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmoor
  COMPONENT development)

install(TARGETS VelmoorRaster VelmoorGpu EXPORT VelmoorTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
get_property(msvc_import_libraries GLOBAL PROPERTY VELMOOR_MSVC_IMPORT_LIBRARIES)
if(msvc_import_libraries)
  install(FILES ${msvc_import_libraries} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  set(VELMOOR_HAS_MSVC_IMPORT_LIBRARIES TRUE)
else()
  set(VELMOOR_HAS_MSVC_IMPORT_LIBRARIES FALSE)
endif()

# The CMake package.
install(EXPORT VelmoorTargets NAMESPACE Velmoor:: DESTINATION ${VELMOOR_INSTALL_CMAKEDIR} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/templates/VelmoorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/VelmoorConfig.cmake
  INSTALL_DESTINATION ${VELMOOR_INSTALL_CMAKEDIR}
  NO_SET_AND_CHECK_MACRO)
# Within one major version the export set and the record layouts only grow.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/VelmoorConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/VelmoorConfig.cmake ${PROJECT_BINARY_DIR}/package/VelmoorConfigVersion.cmake
  DESTINATION ${VELMOOR_INSTALL_CMAKEDIR}
  COMPONENT development)

# In a system prefix (such as /usr: the libraries land where the loader and
# linker look anyway) the pkg-config files name absolute folders and the tools
# need no run path. Anywhere else installed files name each other relative to
# themselves, so the installed tree may be moved.
if(CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES OR CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
  set(system_prefix TRUE)
else()
  set(system_prefix FALSE)
endif()

# The pkg-config files, one per library.
if(system_prefix)
  set(VELMOOR_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH prefix_from_pcfiledir ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" prefix_from_pcfiledir "${prefix_from_pcfiledir}")
  set(VELMOOR_PC_PREFIX "\${pcfiledir}/${prefix_from_pcfiledir}")
endif()
file(RELATIVE_PATH VELMOOR_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH VELMOOR_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
foreach(pc
    "velmoor-raster|VelmoorRaster|CPU drawing into host pixel buffers, pixel and wireframe scenes, one window with input and presentation"
    "velmoor-gpu|VelmoorGpu|Draw commands and scene operations rendered by a GPU compute shader, tag-mask scoring and top-K search")
  string(REPLACE "|" ";" fields "${pc}")
  list(GET fields 0 VELMOOR_PC_NAME)
  list(GET fields 1 VELMOOR_PC_LIBRARY)
  list(GET fields 2 VELMOOR_PC_DESCRIPTION)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/velmoor.pc.in ${PROJECT_BINARY_DIR}/package/${VELMOOR_PC_NAME}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${VELMOOR_PC_NAME}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endforeach()

# The tools find the libraries beside them on Windows; on Linux in the
# system's folders or through a path relative to their own.
if(VELMOOR_BUILD_EXAMPLES)
  set(tools velmoor-tags velmoor-gallery)
  if(UNIX AND NOT system_prefix)
    file(RELATIVE_PATH libdir_from_bindir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(${tools} PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bindir}")
  endif()
  install(TARGETS ${tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  if(UNIX AND VELMOOR_GZIP)
    foreach(tool IN LISTS tools)
      velmoor_gzip(${PROJECT_SOURCE_DIR}/docs/man/${tool}.1 ${PROJECT_BINARY_DIR}/package/${tool}.1.gz)
      install(FILES ${PROJECT_BINARY_DIR}/package/${tool}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
    endforeach()
  endif()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${VELMOOR_INSTALL_DOCDIR}
  COMPONENT docs)

include(VelmoorThirdPartyNotices)
