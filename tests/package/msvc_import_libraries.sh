#!/usr/bin/env bash
# msvc_import_libraries.sh PREFIX WORK: builds tests/package/msvc_consumer with
# clang-cl and lld-link, the MSVC-compatible toolchain, against the release
# installed in PREFIX; checks that the host was linked against the .lib
# import libraries (not mingw-w64's .dll.a) and runs it under Wine.
# shellcheck source=tests/package/common.sh
source "$(dirname "$0")/common.sh"
prefix=$1 work=$2

rm -rf "$work"
project=$source_dir/tests/package/msvc_consumer
# The Windows system's own import library for kernel32, as mingw-w64 ships it.
kernel32=$(x86_64-w64-mingw32-gcc-posix -print-file-name=libkernel32.a)
cmake -S "$project" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$project/toolchain-clang-cl.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DKERNEL32="$kernel32" >"$work.configure.log" 2>&1 ||
  { cat "$work.configure.log"; fail "the MSVC-style consumer did not configure"; }
cmake --build "$work" --verbose >"$work.build.log" 2>&1 || { cat "$work.build.log"; fail "the MSVC-style consumer did not build"; }

link=$(grep -- "lld-link" "$work.build.log" | grep -- "msvc_host.exe" || true)
for library in VelmoorRaster VelmoorGpu; do
  [[ $link == *"$prefix/$libdir/$library.lib"* ]] || fail "the host was not linked against $library.lib: $link"
done
[[ $link != *.dll.a* ]] || fail "an MSVC-style link was given a mingw-w64 import library: $link"
run_hosts "$prefix/bin" "$work/msvc_host.exe"
