# What `cmake --install` puts where, and the Debian package CPack makes from it.
include(GNUInstallDirs)

target_compile_definitions(teeterglide PRIVATE TG_VERSION="${TG_VERSION}")

install(TARGETS teeterglide RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/teeterglide.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/teeterglide.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/teeterglide.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME teeterglide)
set(CPACK_PACKAGE_VERSION ${TG_VERSION})
set(CPACK_PACKAGE_VENDOR "Teeter & Glide developers")
set(CPACK_PACKAGE_CONTACT "Teeter & Glide developers <teeterglide@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Two casual 3-D games: a block tower to pull apart and a ball path to clear")
set(CPACK_PACKAGE_DESCRIPTION "Teeter & Glide carries two small games in one program. In the tower game \
players take turns pulling blocks from a tower without letting it fall. In the path game a swipe \
slides a ball through a grid until every colour tile is gone.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY teeterglide)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries it links come from dpkg-shlibdeps; the rest it loads or opens at run time:
# the fonts by path, OpenGL through libepoxy, links through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
include(CPack)
