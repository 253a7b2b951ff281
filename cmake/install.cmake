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

# The base readers, architecture-dependent, live in lib/docreader (not the
# multiarch libdir: they are the package's own). docpack finds them relative
# to its own binary, so an installed tree works wherever it is unpacked.
set(DOCREADER_LIB_DIR lib/docreader)
file(RELATIVE_PATH DOCREADER_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${DOCREADER_LIB_DIR})

# Files other builds add to lib/docreader beside the terminal base readers
# (the DOS readers), each built by an ALL target; they are data there,
# not programs of this machine:
#   set_property(GLOBAL APPEND PROPERTY DOCREADER_LIB_FILES <path>...)
define_property(GLOBAL PROPERTY DOCREADER_LIB_FILES
  BRIEF_DOCS "Built files installed into lib/docreader"
  FULL_DOCS "Base readers docpack patches, found by it relative to its binary.")

# The manual pages as installed, compressed reproducibly; each shipped
# reader's page is a link to docreader(1).
set(DOCREADER_MAN_OUT ${CMAKE_BINARY_DIR}/man)
set(DOCREADER_MAN_PAGES)
foreach(page docpack docsim docreader)
  set(out ${DOCREADER_MAN_OUT}/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOCREADER_MAN_OUT}
    COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${CMAKE_SOURCE_DIR}/man/${page}.1 ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1
    VERBATIM)
  list(APPEND DOCREADER_MAN_PAGES ${out})
endforeach()
set(DOCREADER_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${DOCREADER_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${CMAKE_SOURCE_DIR}/cmake/debian/changelog ${DOCREADER_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog
  VERBATIM)
add_custom_target(docreader_install_docs ALL DEPENDS ${DOCREADER_MAN_PAGES} ${DOCREADER_CHANGELOG})

# Links the install puts in place (made here, copied as links).
set(DOCREADER_LINKS ${CMAKE_BINARY_DIR}/links)
file(MAKE_DIRECTORY ${DOCREADER_LINKS}/bin ${DOCREADER_LINKS}/man1)
file(CREATE_LINK ${DOCREADER_BIN_TO_LIB}/docreader ${DOCREADER_LINKS}/bin/docreader SYMBOLIC)

# install(PROGRAMS) files are not stripped by --strip as targets are: these are.
function(docreader_install_stripped destination)
  install(PROGRAMS ${ARGN} DESTINATION ${destination})
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
  endforeach()
endfunction()

function(docreader_install_rules)
  target_link_libraries(docreader_host PUBLIC docreader_version)
  target_compile_definitions(docpack_lib PRIVATE DOCREADER_BIN_TO_LIB="${DOCREADER_BIN_TO_LIB}")
  if(DOCREADER_FUZZ)
    return()  # a fuzz tree builds no programs to install
  endif()

  # A built reader needs nothing of this machine but libc: the C++ run time
  # goes into the program (ncursesw too, see src/platform/term).
  if(NOT DOCREADER_SANITIZE)
    target_link_options(docreader PRIVATE -static-libstdc++ -static-libgcc)
    target_link_options(docreader-large PRIVATE -static-libstdc++ -static-libgcc)
  endif()

  # bin/docreader is the base reader itself, through a link; the large base
  # reader is only docpack's.
  install(TARGETS docpack docsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS docreader docreader-large RUNTIME DESTINATION ${DOCREADER_LIB_DIR})
  install(FILES ${DOCREADER_LINKS}/bin/docreader DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(man1 ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${DOCREADER_MAN_PAGES} DESTINATION ${man1})
  foreach(name guide notes)
    if(TARGET docreader_${name})
      docreader_install_stripped(${CMAKE_INSTALL_BINDIR} ${CMAKE_BINARY_DIR}/docreader-${name})
      file(CREATE_LINK docreader.1.gz ${DOCREADER_LINKS}/man1/docreader-${name}.1.gz SYMBOLIC)
      install(FILES ${DOCREADER_LINKS}/man1/docreader-${name}.1.gz DESTINATION ${man1})
    endif()
  endforeach()
  get_property(lib_files GLOBAL PROPERTY DOCREADER_LIB_FILES)
  if(lib_files)
    install(FILES ${lib_files} DESTINATION ${DOCREADER_LIB_DIR})
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.txt ${CMAKE_SOURCE_DIR}/docs/notes.txt
                ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/debian/copyright
                ${DOCREADER_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME docreader)

  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    VERBATIM)

  include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL docreader_install_rules)
