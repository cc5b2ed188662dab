#!/usr/bin/env bash
# pkgconfig_consumer.sh PREFIX WORK CC: compiles the consumer hosts with CC and
# the flags pkg-config gives for the release installed in PREFIX, and runs them.
# shellcheck source=tests/package/common.sh
source "$(dirname "$0")/common.sh"
prefix=$1 work=$2 cc=$3

# Only this release's files, nothing from the system.
export PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" PKG_CONFIG_PATH=
rm -rf "$work"
mkdir -p "$work"

for module in velmoor-raster velmoor-gpu; do
  libs=$(pkg-config --libs "$module")
  libs=${libs%% }
  [[ $libs =~ ^-L[^[:space:]]+\ -lVelmoor(Raster|Gpu)$ ]] || fail "$module asks a host to link more than its library: $libs"
done

consumer="$source_dir/tests/package/consumer"
flags=(-std=c99 -Wall -Wextra -Werror -pedantic)
# shellcheck disable=SC2046  # pkg-config's output is a list of words
$cc "${flags[@]}" "$consumer/raster_host.c" $(pkg-config --cflags --libs velmoor-raster) -o "$work/raster_host$exe"
# shellcheck disable=SC2046
$cc "${flags[@]}" "-DVELMOOR_FOUND_VERSION=\"$(pkg-config --modversion velmoor-gpu)\"" "$consumer/frame_host.c" \
  $(pkg-config --cflags --libs velmoor-raster velmoor-gpu) -o "$work/frame_host$exe"
run_hosts "$(runtime_dir "$prefix")" "$work/raster_host$exe" "$work/frame_host$exe"
