# The compiler cache (ccache), when the machine has one, for every build of the tree: the plain
# build, the sanitizer builds and the fuzz targets' own. Its entries hold across checkouts of one
# commit: paths below the checkout reach the compiler relative to the build folder (base_dir), and
# the working folder is left out of each entry's key (hash_dir off), so a second checkout, or CI's
# fresh clone, builds from the first one's objects. Nothing compiled may hold the checkout's own
# path for that (the tests hand their folders out from one file: tests/CMakeLists.txt).
# QUILTORA_CCACHE=OFF builds without it.
option(QUILTORA_CCACHE "Build through ccache when it is installed" ON)
find_program(QUILTORA_CCACHE_PROGRAM ccache)
if(QUILTORA_CCACHE AND QUILTORA_CCACHE_PROGRAM)
  get_filename_component(quiltora_checkout "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(quiltora_launcher env "CCACHE_BASEDIR=${quiltora_checkout}" CCACHE_NOHASHDIR=1 ${QUILTORA_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${quiltora_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${quiltora_launcher})
endif()

# A build with every warning an error (QUILTORA_WERROR, `make test WERROR=1` as CI runs it) puts
# tools/warnings-fail in front of each compile, which fails it when the compiler warned, rather than
# adding -Werror: the flag would be part of every compile's key, and CI's build would share no object
# with a developer's `make test` of the same commit. A cached compile's warnings are told again from
# the cache, so a warning fails the build either way.
if(QUILTORA_WERROR)
  set(quiltora_warnings_fail "${CMAKE_CURRENT_LIST_DIR}/warnings-fail")
  set(CMAKE_C_COMPILER_LAUNCHER ${quiltora_warnings_fail} ${CMAKE_C_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${quiltora_warnings_fail} ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
