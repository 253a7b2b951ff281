# make package: a Debian package of the install layout under /usr, its
# run-time dependencies taken from what the installed programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME docreader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "docreader maintainers <maintainers@users.noreply.c-seed-156011ae.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen reader for one document built into the program")
set(CPACK_PACKAGE_DESCRIPTION "docpack packs a text document into a reader program that shows it
full screen in a terminal (80x25, PC colours and keys), finds text, follows
links and prints; docsim shows what such a reader shows, headless.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debug information stays in the build tree (install.cmake strips the
# readers that are installed as plain programs too). The terminal
# descriptions the readers read come from ncurses-base, which every Debian
# system has. The copyright, the changelog and the lintian overrides are in
# debian/ beside this file, installed by install.cmake.
set(CPACK_STRIP_FILES ON)
include(CPack)
