# A Debian package of the five programs, their data and manual pages
# (`make package`). The stand-ins and tests have no install rules.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/kaviron)

# Debian wants a compressed changelog beside the copyright.
set(CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(changelog ALL DEPENDS ${CHANGELOG_GZ})
install(FILES ${CHANGELOG_GZ} DESTINATION share/doc/kaviron)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kaviron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KAVIRON developers")
set(CPACK_PACKAGE_CONTACT "KAVIRON developers <kaviron@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu-driven workbench for flight simulator scenery")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KAVIRON is a full-screen text-mode workbench for people who build scenery\n"
    "for an old flight simulator. It writes command lines into scenery source\n"
    "files and runs the scenery compiler (kaviron), edits source files (kvpad),\n"
    "sets the memory of the scenery designer add-on (kvmem), shows help on\n"
    "the compiler's keywords (kvguide) and draws where a source file puts\n"
    "things, on the terminal and as SVG (kvmap). DOS programs run through DOSBox.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# kvmap loads the netCDF library only when it draws the geography, so the package
# scan does not see it: recommended with the data, by its library package's name.
string(REGEX REPLACE "^(lib[a-z]+)\\.so\\.([0-9]+).*$" "\\1\\2" KAVIRON_NETCDF_PACKAGE "${KAVIRON_NETCDF_SONAME}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dosbox, ${KAVIRON_NETCDF_PACKAGE}, gmt-gshhg-low")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
