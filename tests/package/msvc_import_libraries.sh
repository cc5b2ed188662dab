#!/usr/bin/env bash
# msvc_import_libraries.sh PREFIX WORK: links tests/package/msvc_host.c as an
# MSVC build does, with clang for the MSVC target and lld-link, against
# nothing but the installed VelmoorRaster.lib and VelmoorGpu.lib (and the
# system's kernel32), then runs it under Wine.
source "$(dirname "$0")/common.sh"
prefix=$1 work=$2

for tool in clang lld-link; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done
rm -rf "$work"
mkdir -p "$work"
clang --target=x86_64-pc-windows-msvc -ffreestanding -O1 -std=c11 -Wall -Wextra -Werror -pedantic -I "$prefix/include" \
  -c "$source_dir/tests/package/msvc_host.c" -o "$work/msvc_host.obj"
# The Windows system's own import library for kernel32, as mingw-w64 ships it.
kernel32=$(x86_64-w64-mingw32-gcc-posix -print-file-name=libkernel32.a)
lld-link /nologo /subsystem:console /entry:HostMain /nodefaultlib /out:"$work/msvc_host.exe" "$work/msvc_host.obj" \
  "$prefix/$libdir/VelmoorRaster.lib" "$prefix/$libdir/VelmoorGpu.lib" "$kernel32"
run_hosts "$prefix/bin" "$work/msvc_host.exe"
