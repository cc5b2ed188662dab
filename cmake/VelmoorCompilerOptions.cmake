# Compiler-specific flags live here and nowhere else.

# velmoor_strict_fp(<target> <source>...): these sources of <target> must
# round every product to double before it is added, so results match bit for
# bit on every compiler and every target. Relative paths are taken from the
# calling folder; the property is set where <target> is defined, so a folder
# may name sources it adds to a target made elsewhere.
function(velmoor_strict_fp target)
  if(MSVC)
    # Since Visual Studio 2022 /fp:precise never contracts; /fp:contract is
    # the opt-in and has no "off" spelling.
    set(flags /fp:precise)
  else()
    set(flags -ffp-contract=off)
  endif()
  foreach(src IN LISTS ARGN)
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(SOURCE ${path} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${flags})
  endforeach()
endfunction()

function(velmoor_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  endif()
endfunction()

if(VELMOOR_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "VELMOOR_SANITIZE is for gcc/clang builds")
  endif()
  add_compile_options(-fsanitize=${VELMOOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELMOOR_SANITIZE})
endif()

if(EMSCRIPTEN)
  # 128-bit vectors, and bulk memory so that copies and fills are single
  # instructions instead of calls out to JavaScript. Exceptions are native
  # WebAssembly exceptions, so lack of memory is caught where the code says.
  add_compile_options(-msimd128 -mbulk-memory -fwasm-exceptions)
  add_link_options(-msimd128 -mbulk-memory -fwasm-exceptions)
  # The engines that run the module call functions at a cost and store four
  # words at once only where the code says so: the small fills of every
  # primitive are inlined into their loops (each function a call less per
  # row), and groups of word stores become one 16-byte store, as the native
  # compilers make them (LLVM's default cost model for WebAssembly keeps
  # them apart). Together they halve the time of small rectangles and discs.
  add_compile_options("SHELL:-mllvm -inline-threshold=2000" "SHELL:-mllvm -slp-threshold=-5")
endif()

# velmoor_without_exception_handling(<target>): a WebAssembly target whose
# calls Asyncify suspends, which cannot instrument code with exception
# handling. Its sources compile with no landing pads (a `try` compiles and
# its `catch` never runs) and it links the runtime without exceptions, where
# what would throw (the heap running out under operator new) aborts the
# module instead; the package's loader turns that into a failed call.
function(velmoor_without_exception_handling target)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(REMOVE_ITEM options -fwasm-exceptions)
      set_property(TARGET ${target} PROPERTY ${property} ${options})
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE -fignore-exceptions)
endfunction()

if(MINGW)
  # No runtime DLL has to sit beside the binaries: under Wine a missing one
  # fails silently with exit code 53.
  add_link_options(-static)
endif()

# Fuzz builds: every target is built with coverage for libFuzzer and with
# AddressSanitizer and UndefinedBehaviorSanitizer (leaks end a run too);
# velmoor_fuzzer_entry(<target>) links libFuzzer's main into a fuzz target.
if(VELMOOR_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMOOR_BUILD_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(velmoor_fuzzer_entry target)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
