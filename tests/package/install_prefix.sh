#!/usr/bin/env bash
# install_prefix.sh BUILD_DIR PREFIX: installs the build into a fresh PREFIX
# and checks that it holds what a release promises, with versioned binaries.
# shellcheck source=tests/package/common.sh
source "$(dirname "$0")/common.sh"
build_dir=$1 prefix=$2

rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

version=$(sed -n 's/^#define VELMOOR_VERSION_STRING "\(.*\)"$/\1/p' "$prefix/include/velmoor/version.h")
[[ $version =~ ^([0-9]+)\.([0-9]+)\.[0-9]+$ ]] || fail "include/velmoor/version.h names no version: '$version'"
major=${BASH_REMATCH[1]} minor=${BASH_REMATCH[2]}

expected=(
  include/velmoor/types.h include/velmoor/raster.h include/velmoor/gpu.h
  "$libdir/cmake/Velmoor/VelmoorConfig.cmake" "$libdir/cmake/Velmoor/VelmoorConfigVersion.cmake"
  "$libdir/cmake/Velmoor/VelmoorTargets.cmake"
  "$libdir/pkgconfig/velmoor-raster.pc" "$libdir/pkgconfig/velmoor-gpu.pc"
  "bin/velmoor-tags$exe" "bin/velmoor-gallery$exe"
  share/doc/velmoor/LICENSE share/doc/velmoor/README.md share/doc/velmoor/CHANGELOG.md
)
for library in VelmoorRaster VelmoorGpu; do
  if [ "$platform" = win32 ]; then
    expected+=("bin/$library.dll" "$libdir/$library.dll.a" "$libdir/$library.lib")
  else
    expected+=("$libdir/lib$library.so.$version" "$libdir/lib$library.so.$major" "$libdir/lib$library.so")
  fi
done
for file in "${expected[@]}"; do
  [ -e "$prefix/$file" ] || fail "the install has no $file"
done

for library in VelmoorRaster VelmoorGpu; do
  if [ "$platform" = win32 ]; then
    headers=$(x86_64-w64-mingw32-objdump -p "$prefix/bin/$library.dll")
    if ! grep -Eq "^MajorImageVersion[[:space:]]+$major$" <<<"$headers" || ! grep -Eq "^MinorImageVersion[[:space:]]+$minor$" <<<"$headers"; then
      fail "$library.dll: the image version is not $major.$minor"
    fi
  else
    soname=$(readelf -d "$prefix/$libdir/lib$library.so.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "lib$library.so.$major" ] || fail "lib$library.so.$version: SONAME '$soname', not lib$library.so.$major"
    [ "$(readlink "$prefix/$libdir/lib$library.so")" = "lib$library.so.$major" ] || fail "lib$library.so does not name the SONAME"
  fi
done
echo "installed version $version into $prefix: ${#expected[@]} files present"
