#!/usr/bin/env bash
# cmake_consumer.sh PREFIX WORK: builds tests/package/consumer against the
# release installed in PREFIX, as a user's CMake project finds it, and runs
# its hosts.
# shellcheck source=tests/package/common.sh
source "$(dirname "$0")/common.sh"
prefix=$1 work=$2

rm -rf "$work"
configure=(-S "$source_dir/tests/package/consumer" -B "$work" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release)
[ "$platform" = win32 ] && configure+=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchain-mingw64.cmake")
cmake "${configure[@]}" >"$work.configure.log" 2>&1 || { cat "$work.configure.log"; fail "the consumer project did not configure"; }
cmake --build "$work" >"$work.build.log" 2>&1 || { cat "$work.build.log"; fail "the consumer project did not build"; }
run_hosts "$(runtime_dir "$prefix")" "$work/raster_host$exe" "$work/frame_host$exe"
