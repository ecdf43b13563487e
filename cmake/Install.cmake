# What `cmake --install` puts where, and the Debian package made of it by `cpack -G DEB`.
# The binary goes to <prefix>/games (or bin), the assets to <prefix>/share/crossway, where the
# binary finds them relative to itself; a desktop entry, icons, a man page and AppStream metadata
# go where desktops look for them.

set(CROSSWAY_INSTALL_BINDIR "games" CACHE STRING "Folder of the installed binary below the prefix (games or bin)")
set(CROSSWAY_APP_ID "org.crossway.Crossway")

install(TARGETS crossway RUNTIME DESTINATION ${CROSSWAY_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/crossway)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${CROSSWAY_APP_ID}.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/crossway-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME crossway.png)
endforeach()

set(CROSSWAY_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/crossway.6 ${PROJECT_BINARY_DIR}/packaging/crossway.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${CROSSWAY_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/${CROSSWAY_APP_ID}.metainfo.xml @ONLY)
# Debian keeps manual pages compressed.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/crossway.6.gz
                   COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/packaging/crossway.6 > ${PROJECT_BINARY_DIR}/packaging/crossway.6.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/crossway.6 VERBATIM)
add_custom_target(crossway_man ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/crossway.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/crossway.6.gz DESTINATION share/man/man6)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${CROSSWAY_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(CPACK_PACKAGE_NAME crossway)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Crossway developers <crossway@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade driving game of crossings and cross traffic")
set(CPACK_PACKAGE_DESCRIPTION "Hold to drive, let go to brake, and slip through cross traffic, trains and\nroundabouts to reach the goal. A portrait game for phones, played in a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by the library scan: the GL driver, and the fonts the
# interface draws with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-noto-core, fonts-noto-cjk")
include(CPack)
