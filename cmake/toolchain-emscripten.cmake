# The browser build with Debian's emscripten: one WebAssembly module made from
# the portable sources (js/CMakeLists.txt).
#
# Debian's emscripten runs its tools on the machine's Node, which does not
# look in /usr/share/nodejs for the modules Debian installs (acorn): NODE_PATH
# says where they are, for every compiler run (through the launchers, so a
# plain `cmake --build` has it too). The system libraries come prebuilt in
# Debian's read-only cache, with the WebAssembly exceptions the build uses.
set(VELMOOR_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's installation")

set(velmoor_emscripten_env NODE_PATH=/usr/share/nodejs)
set(ENV{NODE_PATH} /usr/share/nodejs)

include(${VELMOOR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${velmoor_emscripten_env})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${velmoor_emscripten_env})
endforeach()
