# Read by cpack before it makes a package: the Debian package's dependencies, from the libraries
# the built game links (dpkg-shlibdeps on the executable), the GL (X11) and EGL (Wayland, no
# display) loaders that SDL opens itself while it runs, libcurl, which the HTTP client opens at
# its first request, libzip, which the launcher's unpacking opens at its first archive, and
# fontconfig, HarfBuzz and FriBidi, which the text layout opens at the first text that needs them. CPack's own search runs `file` on every
# file of the package, one process each: over the data's five hundred files that costs minutes on
# a busy machine, for the one executable among them.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(work "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps")
  file(WRITE "${work}/debian/control" "")
  execute_process(COMMAND dpkg-shlibdeps -O -e "${CPACK_QUILTORA_EXECUTABLE}"
                  WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "The package's dependencies: dpkg-shlibdeps failed: ${errors}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, libgl1, libegl1, libcurl4, libzip4, libfontconfig1, libharfbuzz0b, libfribidi0")
  file(REMOVE_RECURSE "${work}")
endif()
