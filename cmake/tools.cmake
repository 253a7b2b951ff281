# Outside programs the tests run. A test that needs one is never left out:
# docreader_tool finds the program on PATH, or names the place Debian's
# package puts it, and the test requires that file (REQUIRED_FILES), so on a
# machine without it the test fails with one line naming it. make test
# installs them all (packages/test.txt).
#   docreader_tool(VAR DEBIAN_PATH [NAME...])   NAMEs default to DEBIAN_PATH's file name
function(docreader_tool var debian_path)
  set(names ${ARGN})
  if(NOT names)
    get_filename_component(names ${debian_path} NAME)
  endif()
  find_program(${var} NAMES ${names})
  if(NOT ${var})
    set(${var} ${debian_path} PARENT_SCOPE)
  endif()
endfunction()
