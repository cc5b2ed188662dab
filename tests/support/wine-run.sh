#!/usr/bin/env bash
# Runs a Windows executable under Wine for CTest, with everything kept inside
# the build folder: a private Wine prefix, HOME and cache, and a private Xvfb
# on a free display that is stopped by its PID when the program ends.
#
#   wine-run.sh STATE_DIR DLL_DIR EXE [ARGS...]
#
# STATE_DIR holds the prefix; DLL_DIR is put on the Windows PATH so the
# executables find the libraries. VELMOOR_WINE_D3DCOMPILER=builtin makes Wine
# use its own d3dcompiler_47 instead of a stand-in beside the executable.
set -uo pipefail

state_dir=$1 dll_dir=$2 exe=$3
shift 3

mkdir -p "$state_dir/home" "$state_dir/cache" "$state_dir/tmp"
export WINEPREFIX="$state_dir/prefix"
export HOME="$state_dir/home"
export XDG_CACHE_HOME="$state_dir/cache"
export XDG_RUNTIME_DIR="$state_dir/tmp"
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINE_D3D_CONFIG=renderer=vulkan
# With Mesa 25's software device, Wine's Direct3D 12 keeps shader-visible
# descriptor heaps in Vulkan descriptor sets whose creation takes over a
# second per heap (the scorer makes one per call); its other mode, heaps
# kept in memory and written into sets when a list binds them, takes
# milliseconds and scores the same.
export VKD3D_CONFIG=${VKD3D_CONFIG:-virtual_heaps}
compiler=n,b
[ "${VELMOOR_WINE_D3DCOMPILER:-}" = builtin ] && compiler=b
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;d3dcompiler_47=$compiler"
export WINEPATH="Z:${dll_dir//\//\\}"

xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -f "$display_file"
}
display_file=$(mktemp "$state_dir/tmp/display.XXXXXX")
trap cleanup EXIT

# Xvfb picks a free display itself and reports it on the descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "wine-run: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$display_file" ] || { echo "wine-run: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

# One prefix per build folder, created once; the lock keeps parallel runs out
# of each other's way while it is made.
(
  flock 9
  if [ ! -f "$WINEPREFIX/.velmoor-ready-2" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w  # settings written while the prefix is still being made may be lost
    # Without a window manager DestroyWindow waits about 2 s unless windows are unmanaged.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # A crashing test prints its backtrace and ends instead of waiting on a
    # crash dialog nobody can see.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.velmoor-ready-2"
  fi
) 9>"$state_dir/prefix.lock"

started=$(date +%s%N)
wine "$exe" "$@"
status=$?
# Wine that fails before the program starts prints nothing with WINEDEBUG
# at -all, which would leave CTest an empty log: say how and when it ended.
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
  echo "wine-run: $(basename "$exe") ended with status $status after $((($(date +%s%N) - started) / 1000000)) ms" >&2
fi
exit $status
