#!/usr/bin/env bash
# public_headers.sh PREFIX: compiles each installed public header alone, as
# the first and only include, as C99, C11, C++17 and C++20 with every
# warning an error, by gcc, clang, mingw-w64 and clang in MSVC mode.
# shellcheck source=tests/package/common.sh
source "$(dirname "$0")/common.sh"
prefix=$1

warnings=(-Wall -Wextra -Werror -pedantic)
# compiler|language|standards|extra flags
compilers=(
  "gcc|c|c99 c11|"
  "clang|c|c99 c11|"
  "x86_64-w64-mingw32-gcc-posix|c|c99 c11|"
  "g++|c++|c++17 c++20|"
  "clang++|c++|c++17 c++20|"
  "x86_64-w64-mingw32-g++-posix|c++|c++17 c++20|"
  # MSVC's own compiler cannot run here; clang with its target and no SDK
  # headers (freestanding) reads the headers as an MSVC build does.
  "clang|c|c11|--target=x86_64-pc-windows-msvc -ffreestanding"
  "clang++|c++|c++17 c++20|--target=x86_64-pc-windows-msvc -ffreestanding"
)

checked=0
for entry in "${compilers[@]}"; do
  IFS='|' read -r compiler language standards extra <<<"$entry"
  command -v "$compiler" >/dev/null || fail "$compiler is not installed (scripts/install-deps installs it)"
  for standard in $standards; do
    for header in "$prefix"/include/velmoor/*.h; do
      # shellcheck disable=SC2086  # extra is a list of flags
      # A header of macros alone leaves C an empty translation unit; the typedef fills it.
      printf "#include <velmoor/%s>\ntypedef int header_check;\n" "$(basename "$header")" |
        "$compiler" -x "$language" "-std=$standard" "${warnings[@]}" $extra -fsyntax-only -I "$prefix/include" - ||
        fail "$(basename "$header") as $standard with $compiler $extra"
      checked=$((checked + 1))
    done
  done
done
echo "$checked header compilations clean"
