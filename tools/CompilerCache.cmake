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
