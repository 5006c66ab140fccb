# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before they are packed: drops the
# compiler's .comment and .note sections from the stripped programs, as
# Debian's own packaging tools do.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${staged})
  get_filename_component(name "${file}" NAME)
  if(name STREQUAL "quintgr" OR name STREQUAL "quintgr-deck")
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot strip ${file}")
    endif()
  endif()
endforeach()
