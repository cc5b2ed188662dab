# Notices of the code linked statically into the shipped binaries: shaderc,
# glslang and SPIRV-Tools in the Linux GPU library; in the mingw-w64 build the
# C++ runtime, libgcc and winpthreads (-static). On a Debian builder the
# package that supplied each archive has the copyright file for it; those
# files, and the common licence texts they point to, are copied at configure
# time and installed under share/doc/velmoor/third-party (component docs: the
# archives). The Debian library package gets the copyright files in its own
# doc folder (Debian has the common licences).
#
# Sets VELMOOR_THIRD_PARTY_PACKAGES to the Debian packages whose code is
# linked in, and VELMOOR_THIRD_PARTY_COPYRIGHTS to their copyright files.
set(third_party ${PROJECT_BINARY_DIR}/package/third-party)
file(REMOVE_RECURSE ${third_party})
set(VELMOOR_THIRD_PARTY_PACKAGES)

set(archives)
if(MINGW)
  foreach(archive libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${archive} OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND archives ${path})
  endforeach()
elseif(VELMOOR_GPU_BACKEND STREQUAL vulkan)
  get_cmake_property(cache_variables CACHE_VARIABLES)
  list(FILTER cache_variables INCLUDE REGEX "^VELMOOR_ARCHIVE_")
  foreach(variable IN LISTS cache_variables)
    list(APPEND archives ${${variable}})
  endforeach()
endif()

find_program(VELMOOR_DPKG_QUERY dpkg-query)
if(archives AND NOT VELMOOR_DPKG_QUERY)
  message(WARNING "no dpkg-query: the notices of the statically linked libraries are not collected")
  set(archives)
endif()

set(real_archives)
foreach(archive IN LISTS archives)
  file(REAL_PATH ${archive} real)
  list(APPEND real_archives ${real})
endforeach()
if(real_archives)
  # One line "package[:arch][, package...]: path" per archive a package owns.
  execute_process(COMMAND ${VELMOOR_DPKG_QUERY} --search ${real_archives} OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REPLACE "\n" ";" owners "${owners}")
  foreach(archive IN LISTS real_archives)
    set(owner)
    foreach(line IN LISTS owners)
      if(line MATCHES "^([^:,]+)[^ ]*: (.*)$" AND CMAKE_MATCH_2 STREQUAL archive)
        set(owner ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(owner)
      list(APPEND VELMOOR_THIRD_PARTY_PACKAGES ${owner})
    else()
      message(WARNING "no Debian package owns ${archive}: its notice is not collected")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES VELMOOR_THIRD_PARTY_PACKAGES)
list(SORT VELMOOR_THIRD_PARTY_PACKAGES)

set(copyrights)
set(common_licenses)
foreach(package IN LISTS VELMOOR_THIRD_PARTY_PACKAGES)
  # Packages of one source may share a doc folder: one copy, under its name.
  file(REAL_PATH /usr/share/doc/${package} doc)
  get_filename_component(name ${doc} NAME)
  configure_file(${doc}/copyright ${third_party}/${name}.copyright COPYONLY)
  list(APPEND copyrights ${third_party}/${name}.copyright)
  file(STRINGS ${doc}/copyright references REGEX "/usr/share/common-licenses/")
  foreach(line IN LISTS references)
    string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" paths "${line}")
    list(APPEND common_licenses ${paths})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES common_licenses)
foreach(license IN LISTS common_licenses)
  if(EXISTS ${license})
    get_filename_component(name ${license} NAME)
    configure_file(${license} ${third_party}/common-licenses/${name} COPYONLY)
  endif()
endforeach()

list(REMOVE_DUPLICATES copyrights)
set(VELMOOR_THIRD_PARTY_COPYRIGHTS ${copyrights})
if(copyrights)
  install(DIRECTORY ${third_party}/ DESTINATION ${VELMOOR_INSTALL_DOCDIR}/third-party COMPONENT docs)
endif()
