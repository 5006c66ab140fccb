# SPDX-License-Identifier: MIT
# The version rule, played on a scratch repository without tags: the commit
# at which CHANGELOG.md's heading and project()'s number both first appear
# is the release, X.Y.Z; later commits get +git<date>.<time>.<hash> and
# each one sorts above the one before for dpkg, two commits of one day
# included; a tag proves nothing; a shallow clone that stops at the release
# cannot tell and gets the snapshot form; a tree without git is the plain
# number. cmake -DVERSION_CMAKE=... -DWORK=... -P version_test.cmake
find_program(GIT git REQUIRED)
find_program(DPKG dpkg REQUIRED)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/repo")

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}/repo" RESULT_VARIABLE r OUTPUT_QUIET ERROR_VARIABLE e)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${e}")
  endif()
endfunction()

# The version a configure of FOLDER reports.
function(version_of folder out)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${folder}" -B "${folder}-build"
    RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT r EQUAL 0 OR NOT o MATCHES "quintgr version ([^\n]+)")
    message(FATAL_ERROR "configuring ${folder} failed: ${o}${e}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# A commit at a given time (UTC); same author and text, so the hashes are fixed.
function(commit when)
  file(APPEND "${WORK}/repo/notes" "${when}\n")
  set(ENV{GIT_AUTHOR_DATE} "${when} +0000")
  set(ENV{GIT_COMMITTER_DATE} "${when} +0000")
  run(${GIT} add -A)
  run(${GIT} -c user.name=T -c user.email=t@t.invalid commit -q -m "${when}")
endfunction()

function(expect_newer older newer)
  execute_process(COMMAND ${DPKG} --compare-versions "${newer}" gt "${older}" RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "dpkg does not take ${newer} as newer than ${older}")
  endif()
endfunction()

# project() and the changelog's newest heading, as a commit would have them.
function(set_version project heading)
  file(WRITE "${WORK}/repo/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.20)\nproject(quintgr VERSION ${project} LANGUAGES NONE)\ninclude(\"${VERSION_CMAKE}\")\n")
  file(WRITE "${WORK}/repo/CHANGELOG.md" "# Changes\n\n## ${heading} (2026-03-01)\n\n- Notes.\n\n## 2.3.2 (2026-01-01)\n\n- Older.\n")
endfunction()

function(expect_version folder expected)
  version_of("${folder}" v)
  if(NOT v MATCHES "^${expected}$")
    message(FATAL_ERROR "${folder} is ${v}, not ${expected}")
  endif()
  set(version "${v}" PARENT_SCOPE)
endfunction()

function(expect_exact folder expected)
  version_of("${folder}" v)
  if(NOT v STREQUAL expected)
    message(FATAL_ERROR "${folder} is ${v}, not ${expected}")
  endif()
endfunction()

set(snapshot "[+]git2026030[12]\\.[0-9][0-9][0-9][0-9][0-9][0-9]\\.[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]")
run(${GIT} init -q)
set_version(2.3.3 2.3.3)
commit("2026-03-01T07:00:00")
expect_version("${WORK}/repo" "2\\.3\\.3")
commit("2026-03-01T07:30:00")
expect_version("${WORK}/repo" "2\\.3\\.3${snapshot}")
set(previous "${version}")
# project() raised before the changelog: still no release of 2.3.4.
set_version(2.3.4 2.3.3)
commit("2026-03-01T07:45:00")
expect_version("${WORK}/repo" "2\\.3\\.4${snapshot}")
set_version(2.3.4 2.3.4)
commit("2026-03-01T08:00:00")
execute_process(COMMAND ${GIT} rev-parse HEAD WORKING_DIRECTORY "${WORK}/repo" OUTPUT_VARIABLE release_commit
  OUTPUT_STRIP_TRAILING_WHITESPACE)
expect_version("${WORK}/repo" "2\\.3\\.4")
expect_newer("${previous}" "${version}")
set(released "${version}")

# Three commits after the release, two of them on one day; a tag on one of
# them changes nothing.
set(previous "${released}")
foreach(when "2026-03-01T09:30:00" "2026-03-01T23:59:59" "2026-03-02T00:00:01")
  commit("${when}")
  expect_version("${WORK}/repo" "2\\.3\\.4${snapshot}")
  expect_newer("${previous}" "${version}")
  set(previous "${version}")
endforeach()
if(NOT previous MATCHES "\\+git20260302\\.000001\\.")
  message(FATAL_ERROR "the date and time are the commit's in UTC: ${previous}")
endif()
run(${GIT} tag v2.3.4)
expect_exact("${WORK}/repo" "${previous}")

# A clone without tags finds the release; a shallow clone of a snapshot gets
# the same version, one that stops at the release cannot tell.
run(${GIT} clone -q --no-tags "file://${WORK}/repo" "${WORK}/clone")
execute_process(COMMAND ${GIT} -C "${WORK}/clone" checkout -q ${release_commit} RESULT_VARIABLE r)
expect_version("${WORK}/clone" "2\\.3\\.4")
run(${GIT} clone -q --depth 1 --no-tags "file://${WORK}/repo" "${WORK}/shallow")
expect_exact("${WORK}/shallow" "${previous}")
run(${GIT} checkout -q ${release_commit})
run(${GIT} tag -d v2.3.4)
run(${GIT} tag edge)
run(${GIT} checkout -q -)
run(${GIT} clone -q --depth 1 --branch edge "file://${WORK}/repo" "${WORK}/shallow-release")
expect_version("${WORK}/shallow-release" "2\\.3\\.4[+]git20260301\\.080000\\.[0-9a-f]+")
file(MAKE_DIRECTORY "${WORK}/plain")
file(COPY "${WORK}/repo/CMakeLists.txt" DESTINATION "${WORK}/plain")
expect_version("${WORK}/plain" "2\\.3\\.4")
file(REMOVE_RECURSE "${WORK}")
