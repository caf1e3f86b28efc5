# The libraries the platform layer links, found the same way for the game's build and the fuzz
# build (fuzz/CMakeLists.txt): QUILTORA_PLATFORM_LIBRARIES names them for target_link_libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Unicode's normal forms, for players' names (platform/Strings.h).
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(LIBCURL REQUIRED libcurl)
# libcurl's and libzip's headers only: the HTTP client opens libcurl itself at its first request
# (platform/HttpRequest.cpp), the unpacking libzip at its first archive (platform/Unzip.cpp), so
# the game does not load them, and what they bring, at start. (The tests that make archives link
# libzip: PkgConfig::LIBZIP.)
if(NOT TARGET quiltora_opened_headers)
  add_library(quiltora_opened_headers INTERFACE)
  target_include_directories(quiltora_opened_headers INTERFACE ${LIBCURL_INCLUDE_DIRS} ${LIBZIP_INCLUDE_DIRS})
  target_link_libraries(quiltora_opened_headers INTERFACE ${CMAKE_DL_LIBS})
endif()
find_package(OpenGL REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
set(QUILTORA_PLATFORM_LIBRARIES
  PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::VORBISFILE PkgConfig::FREETYPE PkgConfig::UTF8PROC
  quiltora_opened_headers OpenGL::GL PNG::PNG JPEG::JPEG ZLIB::ZLIB Threads::Threads)
