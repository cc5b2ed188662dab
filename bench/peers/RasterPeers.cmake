# Peer libraries for raster_bench, each built in when pkg-config finds it
# (scripts/install-deps --bench installs them). Without them raster_bench
# still builds and compares with memset alone.
find_package(PkgConfig QUIET)

# velmoor_add_raster_peer(<name> <source> <pkg-config module>...)
function(velmoor_add_raster_peer name source)
  if(NOT PKG_CONFIG_FOUND)
    message(STATUS "raster_bench: ${name} comparisons skipped (pkg-config not found)")
    return()
  endif()
  list(JOIN ARGN " " modules)
  pkg_check_modules(VELMOOR_PEER_${name} QUIET IMPORTED_TARGET ${ARGN})
  if(VELMOOR_PEER_${name}_FOUND)
    target_sources(raster_bench PRIVATE ${source})
    target_link_libraries(raster_bench PRIVATE PkgConfig::VELMOOR_PEER_${name})
    message(STATUS "raster_bench: comparing with ${name} (${modules})")
  else()
    message(STATUS "raster_bench: ${name} comparisons skipped (${modules} not found; scripts/install-deps --bench)")
  endif()
endfunction()

velmoor_add_raster_peer(pixman ${CMAKE_CURRENT_SOURCE_DIR}/peers/pixman_peer.cpp pixman-1)
velmoor_add_raster_peer(cairo ${CMAKE_CURRENT_SOURCE_DIR}/peers/cairo_peer.cpp cairo)
velmoor_add_raster_peer(sdl2 ${CMAKE_CURRENT_SOURCE_DIR}/peers/sdl_peer.cpp sdl2)
velmoor_add_raster_peer(sdl2_gfx ${CMAKE_CURRENT_SOURCE_DIR}/peers/sdl_gfx_peer.cpp sdl2 SDL2_gfx)
