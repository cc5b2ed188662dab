# velmoor_split_debug_info(<target>)
#
# With VELMOOR_SPLIT_DEBUG_INFO on, the debug sections of <target>'s file
# move into <file>.debug beside it after every link, and the file keeps only
# a debug link to it (.gnu_debuglink, which gdb and the mingw-w64 tools
# follow). The release archives carry the stripped library and, in the
# component "debug", the .debug file. The Windows release build turns it on:
# the static mingw-w64 runtime brings some 550 KB of DWARF into each DLL.
option(VELMOOR_SPLIT_DEBUG_INFO "Move the libraries' debug sections into separate .debug files" OFF)

function(velmoor_split_debug_info target)
  if(NOT VELMOOR_SPLIT_DEBUG_INFO)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "VELMOOR_SPLIT_DEBUG_INFO needs objcopy (CMAKE_OBJCOPY is not set)")
  endif()
  # The debug link holds the file name only: the .debug file is looked for
  # beside the library, so the command runs in the library's folder.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --strip-unneeded --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Moving the debug sections of ${target} into $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
  install(FILES $<TARGET_FILE:${target}>.debug DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT debug)
endfunction()
