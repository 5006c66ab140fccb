# SPDX-License-Identifier: MIT
# The package's identity: a release configure refuses to go on without the
# maintainer and the three addresses; with them they reach the control data,
# the metadata, the copyright file and the manual page; without them (a
# local build) none of those files names an address at all.
# cmake -DSOURCE=... -DWORK=... -P identity_test.cmake
file(REMOVE_RECURSE "${WORK}")

# A release build needs a release commit: the tree as it is, copied (its
# files in git) with the .version of a release's source archive.
find_program(GIT git REQUIRED)
execute_process(COMMAND ${GIT} -C "${SOURCE}" ls-files OUTPUT_VARIABLE tracked RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "${SOURCE} is no git checkout")
endif()
string(REPLACE "\n" ";" tracked "${tracked}")
foreach(file IN LISTS tracked)
  if(NOT file STREQUAL "" AND EXISTS "${SOURCE}/${file}")
    get_filename_component(folder "${file}" DIRECTORY)
    file(COPY "${SOURCE}/${file}" DESTINATION "${WORK}/released/${folder}")
  endif()
endforeach()
file(STRINGS "${SOURCE}/CMakeLists.txt" project_line REGEX "^project\\(")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" project_version "${project_line}")
file(WRITE "${WORK}/released/.version" "${project_version} 1767225600\n")

# Configures the project (SOURCE, or the copy for a NAME starting with
# "release") into WORK/NAME with the given settings and the environment
# cleared of DEBFULLNAME and DEBEMAIL; sets NAME_result and NAME_output.
function(configure name)
  set(from "${SOURCE}")
  if(name MATCHES "^release|^refused")
    set(from "${WORK}/released")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DEBFULLNAME --unset=DEBEMAIL
            ${CMAKE_COMMAND} -S "${from}" -B "${WORK}/${name}" -DBUILD_TESTING=OFF ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${name}_result "${result}" PARENT_SCOPE)
  set(${name}_output "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_in file text)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} lacks \"${text}\":\n${content}")
  endif()
endfunction()

function(expect_no_address folder)
  foreach(file CPackConfig.cmake packaging/org.quintgr.quintgr.metainfo.xml packaging/doc/copyright packaging/man/quintgr.6)
    file(READ "${WORK}/${folder}/${file}" content)
    if(content MATCHES "https?://[a-z]" AND NOT file STREQUAL "packaging/doc/copyright")
      message(FATAL_ERROR "${file} of a local build names an address")
    endif()
    if(file STREQUAL "packaging/doc/copyright" AND content MATCHES "\nSource:")
      message(FATAL_ERROR "the copyright file of a local build names a source")
    endif()
  endforeach()
endfunction()

configure(refused -DQUINTGR_RELEASE=ON -DQUINTGR_HOMEPAGE=https://quintgr.net/)
if(refused_result EQUAL 0 OR NOT refused_output MATCHES "A release needs the maintainer")
  message(FATAL_ERROR "a release without its maintainer was configured:\n${refused_output}")
endif()
foreach(missing QUINTGR_BUG_TRACKER QUINTGR_SCREENSHOT_URL)
  if(NOT refused_output MATCHES "${missing}")
    message(FATAL_ERROR "the refusal does not name ${missing}:\n${refused_output}")
  endif()
endforeach()

configure(release -DQUINTGR_RELEASE=ON "-DQUINTGR_MAINTAINER=Ann Dev <ann@quintgr.net>"
  -DQUINTGR_HOMEPAGE=https://quintgr.net/ -DQUINTGR_BUG_TRACKER=https://quintgr.net/bugs
  -DQUINTGR_SCREENSHOT_URL=https://quintgr.net/board.png)
if(NOT release_result EQUAL 0)
  message(FATAL_ERROR "a release with its identity was refused:\n${release_output}")
endif()
expect_in("${WORK}/release/CPackConfig.cmake" "Ann Dev <ann@quintgr.net>")
expect_in("${WORK}/release/CPackConfig.cmake" "https://quintgr.net/")
expect_in("${WORK}/release/packaging/org.quintgr.quintgr.metainfo.xml" "<url type=\"bugtracker\">https://quintgr.net/bugs</url>")
expect_in("${WORK}/release/packaging/org.quintgr.quintgr.metainfo.xml" "https://quintgr.net/board.png</image>")
expect_in("${WORK}/release/packaging/doc/copyright" "\nSource: https://quintgr.net/\n")
expect_in("${WORK}/release/packaging/man/quintgr.6" ".UR https://quintgr.net/bugs")
expect_in("${WORK}/release/packaging/doc/changelog" " -- Ann Dev <ann@quintgr.net>  ")
expect_in("${WORK}/release/packaging/doc/changelog" "quintgr (${project_version}) unstable; urgency=medium")

configure(local)
if(NOT local_result EQUAL 0)
  message(FATAL_ERROR "a local build was refused:\n${local_output}")
endif()
expect_no_address(local)
# A snapshot is no release, whoever makes it, and its changelog says so.
if(local_output MATCHES "quintgr version [0-9.]+[+]git")
  expect_in("${WORK}/local/packaging/doc/changelog" ") UNRELEASED; urgency=medium")
  configure(snapshot -DQUINTGR_RELEASE=ON "-DQUINTGR_MAINTAINER=Ann Dev <ann@quintgr.net>"
    -DQUINTGR_HOMEPAGE=https://quintgr.net/ -DQUINTGR_BUG_TRACKER=https://quintgr.net/bugs
    -DQUINTGR_SCREENSHOT_URL=https://quintgr.net/board.png)
  if(snapshot_result EQUAL 0 OR NOT snapshot_output MATCHES "This is no release commit: version [0-9.]+ was released at commit")
    message(FATAL_ERROR "a snapshot was configured as a release:\n${snapshot_output}")
  endif()
endif()
expect_in("${WORK}/local/packaging/doc/changelog" " -- quintgr local build <local-build@quintgr.invalid>  ")

# DEBFULLNAME and DEBEMAIL name the maintainer, as for Debian's own tools.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DEBFULLNAME=Bo\ Packer DEBEMAIL=bo@quintgr.net
          ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/debian" -DBUILD_TESTING=OFF
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
expect_in("${WORK}/debian/CPackConfig.cmake" "Bo Packer <bo@quintgr.net>")
file(REMOVE_RECURSE "${WORK}")
