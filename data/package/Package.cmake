# The Debian package (scripts/package.sh): CPack's DEB generator over what
# `cmake --install` places, with /usr as the prefix. Its dependencies come from
# the libraries the program links (dpkg-shlibdeps); the launcher, the MIME types
# and the icons are registered by the triggers of the packages that own those
# databases, so the package has no scripts of its own.

# What Debian asks of every package beside the program: the copyright file and
# the changelog (a native package's, so changelog.gz, compressed without a time
# stamp).
string(SUBSTRING "${VELLIX_RELEASE_DATE}" 0 4 VELLIX_COPYRIGHT_YEARS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/package/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vellix)
find_program(VELLIX_DATE date)
if(VELLIX_DATE AND VELLIX_GZIP)
  execute_process(COMMAND ${VELLIX_DATE} -u -R -d "${VELLIX_RELEASE_DATE} 12:00 UTC"
                  OUTPUT_VARIABLE VELLIX_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed)
  if(NOT failed)
    set(changelog ${PROJECT_BINARY_DIR}/package/changelog)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${changelog} @ONLY)
    add_custom_command(OUTPUT ${changelog}.gz
      COMMAND ${VELLIX_GZIP} -9nkf ${changelog}
      DEPENDS ${changelog}
      VERBATIM)
    add_custom_target(changelog ALL DEPENDS ${changelog}.gz)
    install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellix)
set(CPACK_PACKAGE_VENDOR "The Vellix Editor maintainers")
set(CPACK_PACKAGE_CONTACT "${VELLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Vellix handheld databases (Palm OS .pdb files)")
set(CPACK_PACKAGE_DESCRIPTION
    "The Vellix Editor creates, opens, edits and saves Palm OS databases in the
Vellix item format: a hierarchy of numbered items (lists, text pages, tables,
one-bit bitmaps and stock records) that a handheld application browses.

Without a window, the vellix command converts a .vlx text description and its
item files into a database, writes a database back as such files, lists a
database as text for diff and git, and checks databases for damage.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELLIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads these at run time, so the libraries the binary links cannot name
# them: the platform plugins the window needs to start, and the decoders that
# read WebP and TIFF pictures. dpkg-shlibdeps adds the linked libraries to them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")
include(CPack)
