# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before they are packed: drops the
# compiler's .comment and .note sections from the programs, as Debian's own
# packaging tools do (CPack then splits off their debug symbols and strips
# them).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${staged})
  get_filename_component(name "${file}" NAME)
  if(name STREQUAL "quintgr" OR name STREQUAL "quintgr-deck")
    execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot drop the notes of ${file}")
    endif()
  endif()
endforeach()
