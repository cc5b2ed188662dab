# shellcheck shell=bash
# Shared by the package tests (sourced). The tests get from CTest:
#   VELMOOR_TEST_PLATFORM         posix or win32
#   VELMOOR_TEST_SOURCE           the source tree
#   VELMOOR_TEST_LIBDIR           the install's library folder (lib)
#   VELMOOR_TEST_WINE_STATE       (win32) the Wine runner's state folder
#   VELMOOR_TEST_SHADER_COMPILER  (win32) the test-only d3dcompiler_47.dll that
#                                 GPU hosts need beside them under Wine
set -euo pipefail

platform=$VELMOOR_TEST_PLATFORM
source_dir=$VELMOOR_TEST_SOURCE
libdir=$VELMOOR_TEST_LIBDIR
exe=
# shellcheck disable=SC2034  # used by the tests that source this
[ "$platform" = win32 ] && exe=.exe

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# run_host LIBRARY_DIR PROGRAM [ARGS...]: runs a host program that loads the
# libraries from LIBRARY_DIR; the Windows build runs under Wine, with the
# test-only shader compiler copied beside the program.
run_host() {
  local library_dir=$1 program=$2
  shift 2
  if [ "$platform" = win32 ]; then
    cp "$VELMOOR_TEST_SHADER_COMPILER" "$(dirname "$program")/"
    "$source_dir/tests/support/wine-run.sh" "$VELMOOR_TEST_WINE_STATE" "$library_dir" "$program" "$@"
  else
    LD_LIBRARY_PATH="$library_dir" "$program" "$@"
  fi
}

# pass_or_skip COMMAND [ARGS...]: runs the command; a skip (exit 77) is
# remembered in $skipped, any other failure fails the test.
skipped=0
pass_or_skip() {
  local code=0
  "$@" || code=$?
  case $code in
    0) ;;
    77) skipped=1 ;;
    *) fail "$* exited with $code" ;;
  esac
}

# run_hosts LIBRARY_DIR PROGRAM...: runs each; exits 77 (skipped) when any
# host skipped and none failed.
run_hosts() {
  local library_dir=$1
  shift
  for program in "$@"; do
    pass_or_skip run_host "$library_dir" "$program"
  done
  [ $skipped -eq 0 ] || exit 77
}

# The folder of the installed libraries' runtime files: DLLs sit in bin/.
runtime_dir() {
  if [ "$platform" = win32 ]; then echo "$1/bin"; else echo "$1/$libdir"; fi
}
