# SPDX-License-Identifier: MIT
# The version rule, played on a scratch repository: a tagged commit is the
# plain project() version; later commits get +git<date>.<time>.<hash> and
# each one sorts above the one before for dpkg, two commits of one day
# included; a shallow clone without tags and a tree without git still
# configure. cmake -DVERSION_CMAKE=... -DWORK=... -P version_test.cmake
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

file(WRITE "${WORK}/repo/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(quintgr VERSION 2.3.4 LANGUAGES NONE)\ninclude(\"${VERSION_CMAKE}\")\n")
run(${GIT} init -q)
commit("2026-03-01T08:00:00")
run(${GIT} tag v2.3.4)
version_of("${WORK}/repo" tagged)
if(NOT tagged STREQUAL "2.3.4")
  message(FATAL_ERROR "the tagged commit is ${tagged}, not 2.3.4")
endif()

# Three commits after the tag, two of them on one day.
set(previous "${tagged}")
foreach(when "2026-03-01T09:30:00" "2026-03-01T23:59:59" "2026-03-02T00:00:01")
  commit("${when}")
  version_of("${WORK}/repo" v)
  if(NOT v MATCHES "^2\\.3\\.4\\+git2026030[12]\\.[0-9][0-9][0-9][0-9][0-9][0-9]\\.[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
    message(FATAL_ERROR "a build between tags is ${v}")
  endif()
  expect_newer("${previous}" "${v}")
  set(previous "${v}")
endforeach()
if(NOT previous MATCHES "\\+git20260302\\.000001\\.")
  message(FATAL_ERROR "the date and time are the commit's in UTC: ${previous}")
endif()

# A shallow clone without tags gets the same version; a tree without git the plain one.
run(${GIT} clone -q --depth 1 --no-tags "file://${WORK}/repo" "${WORK}/shallow")
version_of("${WORK}/shallow" shallow)
if(NOT shallow STREQUAL previous)
  message(FATAL_ERROR "the shallow clone says ${shallow}, the repository ${previous}")
endif()
file(MAKE_DIRECTORY "${WORK}/plain")
file(COPY "${WORK}/repo/CMakeLists.txt" DESTINATION "${WORK}/plain")
version_of("${WORK}/plain" plain)
if(NOT plain STREQUAL "2.3.4")
  message(FATAL_ERROR "a tree without git is ${plain}")
endif()
file(REMOVE_RECURSE "${WORK}")
