# Every C++ file below tests/ is built: a test file in a folder no suite reads (tests/online/,
# tests/support/) would never be built or run, and nothing would say so. A suite takes every file
# below tests/<label>/; the other files are the support files the build names. Anything else fails
# the configuration, naming the file.
#
# Included by tests/CMakeLists.txt, which calls quiltora_check_test_files(); its test runs it as a
# script over a tree of its own (tools/tests/suite_files.py):
#   cmake -DTESTS=<dir> "-DSUITES=platform;engine" "-DSUPPORT=support/TestMain.cpp" -P tests/SuiteFiles.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

function(quiltora_check_test_files tests suites support)
  set(depends)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    # A file added later configures the build again.
    set(depends CONFIGURE_DEPENDS)
  endif()
  file(GLOB_RECURSE files RELATIVE ${tests} ${depends} ${tests}/*.cpp)
  set(stray)
  foreach(file ${files})
    string(REGEX MATCH "^[^/]+" folder "${file}")
    if(NOT folder IN_LIST suites AND NOT file IN_LIST support)
      list(APPEND stray "tests/${file}")
    endif()
  endforeach()
  if(stray)
    string(REPLACE ";" "\n  " stray "${stray}")
    message(FATAL_ERROR "These files below tests/ belong to no suite (tests/<label>/) and are not among its "
                        "support files (tests/CMakeLists.txt), so nothing would build or run them:\n  ${stray}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quiltora_check_test_files("${TESTS}" "${SUITES}" "${SUPPORT}")
endif()
