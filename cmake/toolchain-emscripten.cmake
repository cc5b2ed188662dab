# The browser build with Debian's emscripten: one WebAssembly module made from
# the portable sources (js/CMakeLists.txt).
#
# Debian's emscripten needs two things set for every compiler run:
#   NODE_PATH  its tools run on the machine's Node, which does not look in
#              /usr/share/nodejs for the modules Debian installs (acorn);
#   EM_CACHE   the system libraries with WebAssembly exceptions are not in the
#              read-only cache Debian ships, so they are built once into this
#              build's own cache (EM_FROZEN_CACHE empty lets that happen).
# They are passed through launchers, so a plain `cmake --build` has them too.
set(VELMOOR_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's installation")
set(VELMOOR_EMSCRIPTEN_CACHE ${CMAKE_BINARY_DIR}/emscripten-cache CACHE PATH "emscripten's cache of system libraries for this build")
set(VELMOOR_EMSCRIPTEN_CORES 4 CACHE STRING "Processes emscripten builds its system libraries with")

set(velmoor_emscripten_env NODE_PATH=/usr/share/nodejs EM_CACHE=${VELMOOR_EMSCRIPTEN_CACHE} EM_FROZEN_CACHE= EMCC_CORES=${VELMOOR_EMSCRIPTEN_CORES})
foreach(assignment IN LISTS velmoor_emscripten_env)
  string(REGEX MATCH "^[^=]+" name "${assignment}")
  string(REGEX REPLACE "^[^=]+=" "" value "${assignment}")
  set(ENV{${name}} "${value}")
endforeach()

include(${VELMOOR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${velmoor_emscripten_env})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${velmoor_emscripten_env})
endforeach()
