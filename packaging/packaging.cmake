# How Velmora is installed on a Linux desktop and packed as a Debian package. Included at the
# end of the top-level CMakeLists.txt, so the CPack settings are the project's own.
include(GNUInstallDirs)

set(VELMORA_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")

# The AppStream id: the metainfo file is named after it.
set(VELMORA_APPSTREAM_ID "com.drumvale.Velmora")
configure_file("${VELMORA_PACKAGING_DIR}/velmora.metainfo.xml"
               "${CMAKE_BINARY_DIR}/packaging/${VELMORA_APPSTREAM_ID}.metainfo.xml" @ONLY)

install(FILES "${VELMORA_PACKAGING_DIR}/velmora.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${VELMORA_APPSTREAM_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${VELMORA_PACKAGING_DIR}/velmora-mime.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME velmora.xml)
install(FILES "${VELMORA_PACKAGING_DIR}/icons/velmora.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
foreach(size 48 256)
  install(FILES "${VELMORA_PACKAGING_DIR}/icons/velmora-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME velmora.png)
endforeach()

# ---- The Debian package (make package) ----
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "velmora")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Velmora")
set(VELMORA_MAINTAINER "Velmora developers <velmora@example.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "ladder programming environment for Drumvale Pelta, ZT 320 and ZT 640 controllers")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora writes the program of a Drumvale controller as ladder diagrams, configures the
controller, designs the pages of its operator panel and exchanges all of it with the
controller over a serial line: download, upload, run and stop, compare and set the clock.

The package holds the desktop program velmora, the command line velmora-cli for scripts,
and the virtual controller velmora-plcsim to work without hardware.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's dependencies are those of its programs, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)
include(CPack)
