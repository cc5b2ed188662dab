# The project's one version number (project(VERSION)), stamped into what a
# host sees: include/velmoor/version.h, generated into the build tree, and on
# Windows each DLL's version resource and PE image version.

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VELMOOR_COPYRIGHT LIMIT_COUNT 1 REGEX "^Copyright ")

set(VELMOOR_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/include/velmoor/version.h.in ${VELMOOR_GENERATED_INCLUDE_DIR}/velmoor/version.h @ONLY)

# velmoor_version_resource(<target> <description>): a VERSIONINFO resource
# for the DLL <target>, from the one template every DLL shares.
function(velmoor_version_resource target description)
  set(VELMOOR_RC_DESCRIPTION "${description}")
  set(VELMOOR_RC_INTERNAL_NAME "${target}")
  set(VELMOOR_RC_ORIGINAL_FILENAME "${target}.dll")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
