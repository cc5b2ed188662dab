# Settings CPack reads as it runs each generator (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
  # share/doc/velmoor (component docs) belongs to the archives; each Debian
  # package carries its own doc folder instead.
  set(CPACK_COMPONENTS_ALL runtime development tools)
  # Each package's description opens with its own synopsis line, not the
  # project's shared one.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
