# The Debian package: `cpack --config CPackConfig.cmake` in the build folder (or the ctest test
# tst_package) packs what the install rules lay out under /usr, plus what only a system
# installation needs: desktop files, icons, man pages, systemd units, the service's user.
set(pkg ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_build ${CMAKE_BINARY_DIR}/packaging)
set(MERVOK_MAINTAINER "Mervok developers <maintainers@mervok.invalid>")

install(FILES ${pkg}/mervok.desktop ${pkg}/quillon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/icons/mervok.svg ${pkg}/icons/quillon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# systemd looks in lib/systemd of the prefix (/usr/lib/systemd for the package), never in a
# multi-arch library folder.
install(FILES ${pkg}/systemd/mervok-user.service DESTINATION lib/systemd/user RENAME mervok.service)
install(FILES ${pkg}/systemd/mervok.service DESTINATION lib/systemd/system)
install(FILES ${pkg}/systemd/mervok.sysusers DESTINATION lib/sysusers.d RENAME mervok.conf)

# Man pages and the changelog go in compressed, as Debian wants them (gzip -n: no time stamp,
# so the package is the same from build to build).
find_program(MERVOK_GZIP gzip)
set(man_pages mervok quillon mervok-oscar-server)
set(VERSION ${PROJECT_VERSION})
set(MAINTAINER ${MERVOK_MAINTAINER})
if(MERVOK_GZIP)
    foreach(page ${man_pages})
        configure_file(${pkg}/man/${page}.1 ${pkg_build}/${page}.1 @ONLY)
        execute_process(COMMAND ${MERVOK_GZIP} -9nf ${pkg_build}/${page}.1)
        install(FILES ${pkg_build}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    configure_file(${pkg}/debian/changelog.in ${pkg_build}/changelog @ONLY)
    execute_process(COMMAND ${MERVOK_GZIP} -9nf ${pkg_build}/changelog)
    install(FILES ${pkg_build}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mervok)
endif()
install(FILES ${pkg}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mervok)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mervok)
set(CPACK_PACKAGE_VENDOR "Mervok developers")
set(CPACK_PACKAGE_CONTACT ${MERVOK_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chat bot for ICQ-compatible networks")
# The synopsis above is its first line; CPack indents these.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Mervok answers users of an ICQ-compatible (OSCAR) network from scripts,
keeps their records in a database and is administered from a window or
runs as a service without one. The package holds the bot, its script
editor Quillon, the plug-ins, and a small local OSCAR server on which the
bot can be tried out (mervok --demo).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so no library dependency names them: the SQLite driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The shared library the plug-ins link is found through their RUNPATH ($ORIGIN/..), not ldconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${pkg}/debian/postinst ${pkg}/debian/postrm)
# Only what the install rules of the programs lay out; the test and benchmark targets install nothing.
set(CPACK_PACKAGE_INSTALL_DIRECTORY mervok)
include(CPack)
