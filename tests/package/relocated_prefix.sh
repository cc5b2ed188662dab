#!/usr/bin/env bash
# relocated_prefix.sh BUILD_DIR WORK CC: installs the build, moves the
# installed tree elsewhere, and checks that nothing in it names the old place
# and that hosts (CMake and pkg-config) and the tools still work from the new.
# shellcheck source=tests/package/common.sh
source "$(dirname "$0")/common.sh"
build_dir=$1 work=$2 cc=$3
here=$(dirname "$0")

rm -rf "$work"
mkdir -p "$work"
"$here/install_prefix.sh" "$build_dir" "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved

if stale=$(grep -rl -- "$work/installed" "$prefix"); then
  fail "files of the moved tree name the folder it was installed in: $stale"
fi

# The tools find their libraries from where they now are (no library path set).
if [ "$platform" = win32 ]; then
  run_host "$prefix/bin" "$prefix/bin/velmoor-tags.exe" help >/dev/null
else
  "$prefix/bin/velmoor-tags" help >/dev/null
fi

pass_or_skip "$here/cmake_consumer.sh" "$prefix" "$work/cmake"
pass_or_skip "$here/pkgconfig_consumer.sh" "$prefix" "$work/pkgconfig" "$cc"
[ $skipped -eq 0 ] || exit 77
echo "the installed tree works after a move to $prefix"
