# Installing and packaging: the version every program reports, the install
# layout (GNUInstallDirs), readers that travel, `make uninstall`, and the
# Debian package (package.cmake). Included once from the top CMakeLists.txt;
# the rules that name targets run when the top directory is done, so every
# target exists by then.
include(GNUInstallDirs)

set(DOCREADER_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/version.cpp)
add_custom_target(docreader_version_text
  COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DOUTPUT=${DOCREADER_VERSION_SOURCE} -P ${CMAKE_CURRENT_LIST_DIR}/version.cmake
  BYPRODUCTS ${DOCREADER_VERSION_SOURCE}
  VERBATIM)
add_library(docreader_version STATIC ${DOCREADER_VERSION_SOURCE})
target_include_directories(docreader_version PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_dependencies(docreader_version docreader_version_text)

# Where docpack finds the base readers, relative to its own binary, so an
# installed tree works wherever it is unpacked.
file(RELATIVE_PATH DOCREADER_BIN_TO_SHARE ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/docreader)

# Files other builds add to share/docreader beside the terminal base reader
# (the DOS .COM readers, the web page), each built by an ALL target:
#   set_property(GLOBAL APPEND PROPERTY DOCREADER_SHARE_FILES <path>...)
define_property(GLOBAL PROPERTY DOCREADER_SHARE_FILES
  BRIEF_DOCS "Built files installed into share/docreader"
  FULL_DOCS "Base readers docpack patches, found by it relative to its binary.")

function(docreader_install_rules)
  target_link_libraries(docreader_host PUBLIC docreader_version)
  target_compile_definitions(docpack_lib PRIVATE DOCREADER_BIN_TO_SHARE="${DOCREADER_BIN_TO_SHARE}")

  # A built reader needs nothing of this machine but libc: the C++ run time
  # goes into the program (ncursesw too, see src/platform/term).
  if(NOT DOCREADER_SANITIZE)
    target_link_options(docreader PRIVATE -static-libstdc++ -static-libgcc)
  endif()

  install(TARGETS docpack docsim docreader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(name guide notes)
    if(TARGET docreader_${name})
      install(PROGRAMS ${CMAKE_BINARY_DIR}/docreader-${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()
  install(PROGRAMS $<TARGET_FILE:docreader> DESTINATION ${CMAKE_INSTALL_DATADIR}/docreader)
  get_property(shared GLOBAL PROPERTY DOCREADER_SHARE_FILES)
  if(shared)
    install(PROGRAMS ${shared} DESTINATION ${CMAKE_INSTALL_DATADIR}/docreader)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.txt ${CMAKE_SOURCE_DIR}/docs/notes.txt
                ${CMAKE_SOURCE_DIR}/README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/man/docpack.1 ${CMAKE_SOURCE_DIR}/man/docsim.1
                ${CMAKE_SOURCE_DIR}/man/docreader.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    VERBATIM)

  include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL docreader_install_rules)
