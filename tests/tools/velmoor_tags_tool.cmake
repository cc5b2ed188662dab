# Drives velmoor-tags as a user would.
#   cmake -DTOOL=... -DEMULATOR=a|b|c -DWORK=folder -DPART=files|query -P velmoor_tags_tool.cmake
# PART files: write and show round-trip a file, bad input lines are reported
# with their line number, and a failed write leaves no file behind.
# PART query: a query answers in score order (the gpu engine needs real GPU
# scores; the cpu engine runs everywhere).
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
  execute_process(COMMAND ${emulator} "${TOOL}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(code "${code}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: expected /${pattern}/ in:\n${text}")
  endif()
endfunction()

file(WRITE "${WORK}/tags.txt"
  "# fruit, by tag\n"
  "id=apple 0 2 17\n"
  "\n"
  "id=pear, 0x8000000000000001, 5   # bit 63, bit 0 and 5\r\n"
  "3,4\n"
  "id=none\n"
  "id=kiwi 0 2 5 17\n")
set(records 5)

if(PART STREQUAL "files")
  run(write tags.txt fruit.vmgi)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "write failed (${code}): ${err}")
  endif()
  file(SIZE "${WORK}/fruit.vmgi" size)
  math(EXPR expected "32 + 24 * ${records}")
  if(NOT size EQUAL expected)
    message(FATAL_ERROR "fruit.vmgi has ${size} bytes, not ${expected}")
  endif()

  run(show fruit.vmgi)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "show failed (${code}): ${err}")
  endif()
  expect_match("${out}" "5 records" "show header")
  expect_match("${out}" " 0  apple +0x0000000000020005  0 2 17\n" "record 0")
  expect_match("${out}" " 1  pear +0x8000000000000021  0 5 63\n" "record 1")
  expect_match("${out}" " 2  - +0x0000000000000018  3 4\n" "record 2")
  expect_match("${out}" " 3  none +0x0000000000000000  -\n" "record 3")
  expect_match("${out}" " 4  kiwi +0x0000000000020025  0 2 5 17\n" "record 4")

  # Each bad line is reported with its number; the good file stays as it was.
  file(SHA256 "${WORK}/fruit.vmgi" before)
  foreach(case
      "64|tag 64 is out of range"
      "3 x|'x' is not a tag number"
      "-1|'-1' is not a tag number"
      "0x12G|'0x12G' is not a hex mask"
      "0x11112222333344445|more than 16 digits"
      "id=a 1 id=b|at most one id"
      "id=abcdefghijklmnopq|not 1 to 16 printable"
      "id= 3|not 1 to 16 printable")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 line)
    list(GET parts 1 message)
    file(WRITE "${WORK}/bad.txt" "1 2\n# fine so far\n\n${line}\n5\n")
    run(write bad.txt fruit.vmgi)
    if(code EQUAL 0)
      message(FATAL_ERROR "write accepted the line '${line}'")
    endif()
    expect_match("${err}" "bad.txt line 4: .*${message}" "error for '${line}'")
  endforeach()
  file(WRITE "${WORK}/empty.txt" "# nothing\n\n   \n")
  run(write empty.txt fresh.vmgi)
  if(code EQUAL 0 OR EXISTS "${WORK}/fresh.vmgi")
    message(FATAL_ERROR "a file with no records was written")
  endif()
  expect_match("${err}" "no records" "error for no records")
  run(write tags.txt missing-folder/out.vmgi)
  if(code EQUAL 0)
    message(FATAL_ERROR "write into a missing folder succeeded")
  endif()
  file(SHA256 "${WORK}/fruit.vmgi" after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "a refused write changed fruit.vmgi")
  endif()
  file(GLOB leftovers "${WORK}/*.tmp-*")
  if(leftovers)
    message(FATAL_ERROR "temporary files left behind: ${leftovers}")
  endif()

  # show explains why a file is not a tag index.
  file(WRITE "${WORK}/text.vmgi" "this is not a tag index file at all")
  run(show text.vmgi)
  if(code EQUAL 0)
    message(FATAL_ERROR "show accepted a text file")
  endif()
  expect_match("${err}" "not a tag index file: the magic" "show of a bad file")
elseif(PART STREQUAL "query")
  run(write tags.txt fruit.vmgi)
  # The processor engine needs no GPU: apple and kiwi tie at 3 (apple first,
  # lower index); pear scores 1.
  run(query --engine cpu fruit.vmgi "0,2,17" 3)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "query --engine cpu failed (${code}): ${err}")
  endif()
  expect_match("${out}" "index +score +id\n +0 +3 +apple\n +4 +3 +kiwi\n +1 +1 +pear\n$" "query --engine cpu answer")
  run(query --engine cpu --threads 1 fruit.vmgi fruit.vmgi 5 2)
  expect_match("${out}" "fruit.vmgi +4 +1 +kiwi\n" "query --engine cpu over the same file twice")
  if(emulator)
    message("SKIPPED: scores are never written under Wine (descriptor-table UAVs are ignored)")
    return()
  endif()
  run(query fruit.vmgi "0,2,17" 3)
  if(code EQUAL 1 AND err MATCHES "no usable GPU adapter")
    message("SKIPPED: no GPU adapter")
    return()
  endif()
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "query failed (${code}): ${err}")
  endif()
  # apple and kiwi tie at 3 (apple first, lower index); pear scores 1.
  expect_match("${out}" "index +score +id\n +0 +3 +apple\n +4 +3 +kiwi\n +1 +1 +pear\n$" "query answer")
  run(query fruit.vmgi 0x10000000 3)
  expect_match("${out}" "no record shares a tag" "query with no match")
  run(query --budget 79 fruit.vmgi 1 2)
  expect_match("${err}" "budget is below 16 bytes per record" "query over budget")
else()
  message(FATAL_ERROR "PART must be files or query")
endif()
