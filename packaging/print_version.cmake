# SPDX-License-Identifier: MIT
# The version a build of this tree gets (packaging/version.cmake), without
# configuring it: cmake -DOUT=FILE -P packaging/print_version.cmake writes
# three lines to FILE: the version, ON or OFF (a release or not), and for a
# snapshot why it is no release. tools/package.sh asks it before building.
get_filename_component(PROJECT_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(STRINGS "${PROJECT_SOURCE_DIR}/CMakeLists.txt" qg_line REGEX "^project\\([^ )]+ VERSION [0-9]+\\.[0-9]+\\.[0-9]+")
if(NOT qg_line MATCHES "VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
  message(FATAL_ERROR "CMakeLists.txt has no project(... VERSION X.Y.Z)")
endif()
set(PROJECT_VERSION "${CMAKE_MATCH_1}")
include("${CMAKE_CURRENT_LIST_DIR}/version.cmake")
file(WRITE "${OUT}" "${QUINTGR_VERSION}\n${QUINTGR_RELEASE_BUILD}\n${QUINTGR_NOT_RELEASE_WHY}\n")
