# Installation layout and the Debian package.
#
#   cmake --install build --prefix P
#     P/bin/                 the runtime and the tools
#     P/lib/tarnix/          the library folder: the decoder library, the password module
#     P/share/tarnix/        the builder folder: read-me and sample folders of runs without a package
#     P/share/man/man1/      tarnix.1, tarnix-build.1, tarnix-maker.1
#     P/share/man/man5/      tarnix-settings.5 (made from the table of settings keys)
#     P/share/doc/tarnix/    README.md
#     P/share/applications/  tarnix-maker.desktop, with its icon in P/share/icons/hicolor/scalable/apps/
#
# The runtime finds lib/tarnix/ and share/tarnix/ from bin/ by these fixed names, so they do not
# follow the platform's multiarch library folder.
#
#   cpack -G DEB (in the build tree)  writes tarnix_<version>_<arch>.deb for the prefix the build
#   was configured with (configure with -DCMAKE_INSTALL_PREFIX=/usr for the system's package).

install(TARGETS tarnix tarnix-build tarnix-maker tarnix-frames RUNTIME DESTINATION bin)
# The password module folder exists even while no module is installed in it.
install(DIRECTORY DESTINATION lib/tarnix)
install(FILES ${CMAKE_SOURCE_DIR}/data/readme.txt DESTINATION share/tarnix)
install(DIRECTORY DESTINATION share/tarnix/background)
install(DIRECTORY DESTINATION share/tarnix/sample)
install(FILES ${CMAKE_SOURCE_DIR}/doc/man/tarnix.1 ${CMAKE_SOURCE_DIR}/doc/man/tarnix-build.1
              ${CMAKE_SOURCE_DIR}/doc/man/tarnix-maker.1
        DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/tarnix-maker.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/tarnix-maker.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/man/tarnix-settings.5 DESTINATION share/man/man5)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/tarnix)

set(CPACK_PACKAGE_NAME tarnix)
set(CPACK_PACKAGE_VENDOR "Tarnix developers")
set(CPACK_PACKAGE_CONTACT "Tarnix developers <tarnix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slideshow screen saver and its builder")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a saver file's photographs full-screen, one after another, through numbered transition styles with captions, a backdrop and background music. tarnix-build makes saver files from pictures, music and settings; tarnix-maker does it in a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Libraries the programs link against come from dpkg-shlibdeps; what they load at run time or start
# does not show in the binaries: picture loaders, the decoder library's sound outputs, the media
# engine's plugins, and the web and mail opener.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "webp-pixbuf-loader, heif-gdk-pixbuf, librsvg2-common, xdg-utils, mpg123, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
include(CPack)
