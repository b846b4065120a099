# Man pages of the three programs, written from their own help texts, and a
# Debian package ("cpack -G DEB" in the build folder) of the programs, the
# resources, the examples, the guides and the man pages. Its dependencies
# are the libraries the programs link (dpkg-shlibdeps) and what the program
# reads at run time without linking it: fonts, Mesa's drivers, icons.
# Instrumented builds (sanitizers, fuzzing) are not packaged and write no pages.
if(NOT AMBREL_SANITIZE AND NOT AMBREL_FUZZ)
  find_program(PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(ambrel_man ${CMAKE_BINARY_DIR}/man)
  set(ambrel_manpages ${ambrel_man}/ambrel.1 ${ambrel_man}/ambrl.1 ${ambrel_man}/ambrlconnect.1)
  list(TRANSFORM ambrel_manpages APPEND .gz OUTPUT_VARIABLE ambrel_manpages_gz)
  set(make_page ${PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/make-manpage)
  set(ambrl_run "$<TARGET_FILE:ambrel> -cmdline")
  add_custom_command(
    OUTPUT ${ambrel_manpages} ${ambrel_manpages_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ambrel_man}
    COMMAND ${make_page} ${ambrel_man}/ambrel.1 ambrel "graphing and data analysis" --
            "help=$<TARGET_FILE:ambrel> -help" ambrl ambrlconnect
    COMMAND ${make_page} ${ambrel_man}/ambrl.1 ambrl "the batch mode of Ambrel: templates and data files to graphs" --
            "help=${ambrl_run} -help" "output=${ambrl_run} -help output" "examples=${ambrl_run} -help examples"
            "colorscheme=${ambrl_run} -help colorscheme" ambrel ambrlconnect
    COMMAND ${make_page} ${ambrel_man}/ambrlconnect.1 ambrlconnect "send commands and data to a running Ambrel" --
            "help=$<TARGET_FILE:ambrlconnect> -help" ambrel ambrl
    # Compressed as Debian keeps them (and without a time stamp, so that the
    # package is the same for the same build).
    COMMAND gzip -9nkf ${ambrel_manpages}
    DEPENDS ambrel ambrlconnect ${PROJECT_SOURCE_DIR}/scripts/make-manpage
    COMMENT "Writing the man pages from the programs' help texts")
  add_custom_target(ambrel_manpages ALL DEPENDS ${ambrel_manpages} ${ambrel_manpages_gz})
  install(FILES ${ambrel_manpages_gz} DESTINATION share/man/man1)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION share/doc/ambrel/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/ambrel)

# Who answers for the package (its Maintainer field, the copyright file's
# contact and the changelog's signature), set by whoever builds it.
set(AMBREL_MAINTAINER "Ambrel developers <developers@ambrel.app>" CACHE STRING
    "The package's maintainer, as \"Name <address>\"")
set(AMBREL_SOURCE_URL "https://ambrel.app/source" CACHE STRING "Where the package's sources are published")
# The copyright file in Debian's machine-readable form and the changelog,
# compressed without a time stamp as Debian keeps it.
set(ambrel_debian ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${ambrel_debian}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${ambrel_debian}/changelog @ONLY)
add_custom_command(OUTPUT ${ambrel_debian}/changelog.gz
                   COMMAND gzip -9nkf ${ambrel_debian}/changelog
                   DEPENDS ${ambrel_debian}/changelog)
add_custom_target(ambrel_changelog ALL DEPENDS ${ambrel_debian}/changelog.gz)
install(FILES ${ambrel_debian}/copyright ${ambrel_debian}/changelog.gz DESTINATION share/doc/ambrel)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/ambrel/docs)

# Installing builds nothing: the package takes what the build made (the
# test command builds everything first), so that packaging a build folder
# does not start the header check and the test programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME ambrel)
set(CPACK_PACKAGE_VENDOR "Ambrel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Graphing and data analysis: batch mode, streamed commands, embedding")
set(CPACK_PACKAGE_CONTACT "${AMBREL_MAINTAINER}")
# The extended description; cpack puts the summary line above it.
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_HOMEPAGE_URL "https://ambrel.app")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-stix, fonts-crosextra-carlito, libegl-mesa0, libgl1-mesa-dri, shared-mime-info, adwaita-icon-theme")
# The libraries the programs open when first needed instead of linking
# them (dpkg-shlibdeps cannot see those): the packages that hold them.
get_property(ambrel_lazy GLOBAL PROPERTY AMBREL_LAZY_LIBRARIES)
find_program(AMBREL_DPKG dpkg)
foreach(library IN LISTS ambrel_lazy)
  if(AMBREL_DPKG)
    file(REAL_PATH ${library} real)
    execute_process(COMMAND ${AMBREL_DPKG} -S ${real} OUTPUT_VARIABLE owner ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[^:]+" package "${owner}")
    if(package)
      string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${package}")
    endif()
  endif()
endforeach()
# The help browser's web engine, loaded only when a help window opens.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libwebkitgtk-6.0-4")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
