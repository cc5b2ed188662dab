# velmoor_shared_library(<Name> DEF <file.def> OBJECTS <object-lib> [LIBS ...])
#
# Every library is built in two layers: an OBJECT library with all of its
# code (exports included), and the shared library made from those objects.
# Hosts and export tests load the shared library; tests of internal pieces
# and allocation-counting tests link the objects straight into the test.
function(velmoor_shared_library name)
  cmake_parse_arguments(ARG "" "DEF;OBJECTS" "LIBS" ${ARGN})
  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${ARG_OBJECTS} ${ARG_LIBS})
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/include)
  if(WIN32)
    target_sources(${name} PRIVATE ${ARG_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "")
  endif()
endfunction()
