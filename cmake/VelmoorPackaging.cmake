# Release archives and Debian packages, made by CPack from the install rules
# (cmake/VelmoorInstall.cmake); scripts/package runs the package presets.
#   ZIP, TGZ  the whole installed tree: velmoor-<version>-windows-x64.zip,
#             velmoor-<version>-linux-<processor>.tar.gz
#   DEB       one package per component: libvelmoor<major> (runtime),
#             libvelmoor-dev (development), velmoor-tools (tools), each with
#             the Debian copyright and changelog in its own doc folder.
set(VELMOOR_PACKAGE_MAINTAINER "The Velmoor developers <maintainers@velmoor.invalid>"
    CACHE STRING "Maintainer of the Debian packages and signer of their changelog: Name <address>")

if(WIN32)
  set(platform windows-x64)
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" platform)
endif()
set(CPACK_PACKAGE_NAME velmoor)
set(CPACK_PACKAGE_VENDOR "The Velmoor developers")
set(CPACK_PACKAGE_CONTACT "${VELMOOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_FILE_NAME velmoor-${PROJECT_VERSION}-${platform})
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/VelmoorCPackOptions.cmake)

# Debian packages.
set(deb_runtime libvelmoor${PROJECT_VERSION_MAJOR})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE velmoor)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Within one major version the export set only grows: a host built against
# 1.0.0 runs on any later 1.x.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${deb_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "2-D drawing and GPU compute libraries with plain C exports
Velmoor gives a host program fast 2-D drawing and GPU compute through two
shared libraries:
 - VelmoorRaster: rectangles, discs and thick lines in a host-owned 32-bit
   pixel buffer, and deterministic procedural scenes;
 - VelmoorGpu: the same drawing on the GPU by a compute shader (Vulkan),
   scene operations, and tag-mask scoring with top-K search over a tag
   index file.
This package holds the shared libraries.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelmoor-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "2-D drawing and GPU compute libraries with plain C exports (development)
Velmoor gives a host program fast 2-D drawing and GPU compute through two
shared libraries, VelmoorRaster and VelmoorGpu.
This package holds the C headers, the CMake package (find_package(Velmoor),
targets Velmoor::Raster and Velmoor::Gpu) and the pkg-config files
velmoor-raster and velmoor-gpu.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME velmoor-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
# dpkg-shlibdeps, run in each package's staging folder, finds the libraries
# the tools need in the runtime package's (the tools depend on that package).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../runtime${CMAKE_INSTALL_FULL_LIBDIR})
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "tools of the Velmoor drawing and GPU compute libraries
Velmoor gives a host program fast 2-D drawing and GPU compute through two
shared libraries, VelmoorRaster and VelmoorGpu. This package holds:
 - velmoor-tags, which writes tag index files from text, prints them and
   queries them on the GPU;
 - velmoor-gallery, which renders every scene and renderer of the
   libraries into a PNG contact sheet.
")

if(NOT WIN32)
  include(VelmoorDebianFiles)
  foreach(component runtime development tools)
    string(TOUPPER ${component} upper)
    velmoor_debian_docs(${CPACK_DEBIAN_${upper}_PACKAGE_NAME} ${component})
  endforeach()
  velmoor_debian_library_package(${deb_runtime} runtime)
endif()

include(CPack)
