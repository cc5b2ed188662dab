# The files Debian asks of the packages beyond the installed tree:
# - every package's doc folder, /usr/share/doc/<package>, with the
#   machine-readable copyright file and the Debian changelog, written at
#   configure time from LICENSE and from CHANGELOG.md's entry for this version;
# - the library package's ldconfig trigger and its lintian overrides.
# The files inside the tree are installed only with their package's component
# (EXCLUDE_FROM_ALL), so a plain install and the archives never hold them.
set(debian_docs ${PROJECT_BINARY_DIR}/package/debian)

# copyright: LICENSE as the Expat licence paragraph (blank lines become " .").
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(FILTER license_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(VELMOOR_DEBIAN_LICENSE_TEXT "")
set(started FALSE)
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    if(started)
      string(APPEND VELMOOR_DEBIAN_LICENSE_TEXT " .\n")
    endif()
  else()
    set(started TRUE)
    string(APPEND VELMOOR_DEBIAN_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" VELMOOR_DEBIAN_COPYRIGHT_HOLDERS "${VELMOOR_COPYRIGHT}")
# The library package carries the copyright files of the packages whose code
# is linked in (cmake/VelmoorThirdPartyNotices.cmake); the copyright file says where.
set(VELMOOR_DEBIAN_EMBEDDED_CODE "")
if(VELMOOR_THIRD_PARTY_PACKAGES)
  list(JOIN VELMOOR_THIRD_PARTY_PACKAGES ", " packages)
  set(VELMOOR_DEBIAN_EMBEDDED_CODE "Comment: The shared libraries have code of these Debian packages linked in
 statically: ${packages}. Their copyright files are in
 /usr/share/doc/${deb_runtime}/third-party/.
")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/debian-copyright.in ${debian_docs}/copyright @ONLY)

# changelog.gz: one entry for this version, dated as CHANGELOG.md dates it.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9]+-[0-9]+-[0-9]+$")
if(release_heading MATCHES "([0-9]+-[0-9]+-[0-9]+)$")
  set(release_date ${CMAKE_MATCH_1})
else()
  message(WARNING "CHANGELOG.md has no entry \"## [${PROJECT_VERSION}] - YYYY-MM-DD\"; the Debian changelog is dated today")
  string(TIMESTAMP release_date "%Y-%m-%d" UTC)
endif()
find_program(VELMOOR_DATE date)
if(VELMOOR_DATE AND VELMOOR_GZIP)
  execute_process(COMMAND ${VELMOOR_DATE} -u -R -d "${release_date} 12:00:00" OUTPUT_VARIABLE VELMOOR_DEBIAN_CHANGELOG_DATE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/debian-changelog.in ${debian_docs}/changelog @ONLY)
  velmoor_gzip(${debian_docs}/changelog ${debian_docs}/changelog.gz)
endif()

# velmoor_debian_docs(<package> <component>)
function(velmoor_debian_docs package component)
  install(FILES ${debian_docs}/copyright ${debian_docs}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    COMPONENT ${component}
    EXCLUDE_FROM_ALL)
endfunction()

# velmoor_debian_library_package(<package> <component>): the ldconfig trigger
# (a control file) and the lintian overrides of the package holding the
# shared libraries.
function(velmoor_debian_library_package package component)
  if(VELMOOR_THIRD_PARTY_COPYRIGHTS)
    install(FILES ${VELMOOR_THIRD_PARTY_COPYRIGHTS}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}/third-party
      COMPONENT ${component}
      EXCLUDE_FROM_ALL)
  endif()
  file(WRITE ${debian_docs}/${package}/triggers "activate-noawait ldconfig\n")
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${debian_docs}/${package}/triggers PARENT_SCOPE)
  set(VELMOOR_DEBIAN_PACKAGE ${package})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/debian-lintian-overrides.in ${debian_docs}/${package}/${package} @ONLY)
  install(FILES ${debian_docs}/${package}/${package}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    COMPONENT ${component}
    EXCLUDE_FROM_ALL)
endfunction()
