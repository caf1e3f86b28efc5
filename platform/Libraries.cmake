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
# Fallback fonts, shaping and right-to-left order for text in scripts the game's fonts lack or
# that join their letters (platform/TextShaping.cpp): headers only, the libraries opened at the
# first text that needs them.
pkg_check_modules(FONTCONFIG REQUIRED fontconfig)
pkg_check_modules(HARFBUZZ REQUIRED harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED fribidi)
# libcurl's and libzip's headers only: the HTTP client opens libcurl itself at its first request
# (platform/HttpRequest.cpp), the unpacking libzip at its first archive (platform/Unzip.cpp), so
# the game does not load them, and what they bring, at start; fontconfig's, HarfBuzz's and
# FriBidi's likewise, opened at the first text that needs them. (The tests that make archives link
# libzip: PkgConfig::LIBZIP.)
if(NOT TARGET quiltora_opened_headers)
  add_library(quiltora_opened_headers INTERFACE)
  target_include_directories(quiltora_opened_headers INTERFACE ${LIBCURL_INCLUDE_DIRS} ${LIBZIP_INCLUDE_DIRS}
    ${FONTCONFIG_INCLUDE_DIRS} ${HARFBUZZ_INCLUDE_DIRS} ${FRIBIDI_INCLUDE_DIRS})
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
