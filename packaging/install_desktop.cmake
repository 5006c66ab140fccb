# SPDX-License-Identifier: MIT
# Run at install time: writes the menu entry with the program's full path
# under the prefix this install really uses (cmake --install --prefix, or
# CPack's), so that it starts the program it came with. A path that would
# need quoting falls back to the bare name.
if(IS_ABSOLUTE "${QG_BINDIR}")
  set(QG_EXEC "${QG_BINDIR}/quintgr")
else()
  set(QG_EXEC "${CMAKE_INSTALL_PREFIX}/${QG_BINDIR}/quintgr")
endif()
if(NOT QG_EXEC MATCHES "^[A-Za-z0-9/._+-]+$")
  set(QG_EXEC quintgr)
endif()
string(RANDOM LENGTH 12 qg_tag)
set(qg_folder "${QG_WORK}/desktop-${qg_tag}")
get_filename_component(qg_name "${QG_DESKTOP_IN}" NAME_WLE)
configure_file("${QG_DESKTOP_IN}" "${qg_folder}/${qg_name}" @ONLY)
file(INSTALL "${qg_folder}/${qg_name}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${QG_DESKTOP_DIR}"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${qg_folder}")
