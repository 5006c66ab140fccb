# SPDX-License-Identifier: MIT
# The version of this build, from the one number in project(VERSION) and the
# git history, never from a tag:
#
#   X.Y.Z                            the release commit: the one at which
#                                    CHANGELOG.md's heading "## X.Y.Z" and
#                                    project()'s X.Y.Z are both there for the
#                                    first time; or a source tree without git
#                                    history (a source archive says its own)
#   X.Y.Z+git<yyyymmdd>.<hhmmss>.<hash>  any later commit: its commit time
#                                    (UTC) and the first 10 digits of its hash
#
# so a package built after a later commit always upgrades the one before,
# two commits of the same day included, and the next release outranks every
# snapshot before it. A clone without tags finds the release all the same;
# a shallow clone whose history stops before it cannot tell, and builds the
# snapshot form.
#
# Sets QUINTGR_VERSION, QUINTGR_RELEASE_BUILD (ON for a release),
# QUINTGR_NOT_RELEASE_WHY (for a snapshot: why it is none, for the refusal of
# a release build), QUINTGR_COMMIT_EPOCH (the last commit's time, seconds
# since 1970; "" without git) and QUINTGR_COMMIT_DATE (its YYYY-MM-DD).
set(QUINTGR_VERSION "${PROJECT_VERSION}")
set(QUINTGR_RELEASE_BUILD ON)
set(QUINTGR_NOT_RELEASE_WHY "")
set(QUINTGR_COMMIT_EPOCH "")
set(QUINTGR_COMMIT_DATE "")

# A source archive made by tools/package.sh --source carries the version of
# the commit it was made from: "VERSION EPOCH" in .version.
if(EXISTS "${PROJECT_SOURCE_DIR}/.version" AND NOT EXISTS "${PROJECT_SOURCE_DIR}/.git")
  file(READ "${PROJECT_SOURCE_DIR}/.version" qg_archived)
  if(NOT qg_archived MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)(\\+git([0-9][0-9][0-9][0-9])([0-9][0-9])([0-9][0-9])\\.[0-9]+\\.[0-9a-f]+)? ([0-9]+)\n?$")
    message(FATAL_ERROR "${PROJECT_SOURCE_DIR}/.version is not \"VERSION EPOCH\"")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR ".version says ${CMAKE_MATCH_1}, project() ${PROJECT_VERSION}")
  endif()
  set(QUINTGR_VERSION "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  set(QUINTGR_COMMIT_EPOCH "${CMAKE_MATCH_6}")
  if(CMAKE_MATCH_2)
    set(QUINTGR_RELEASE_BUILD OFF)
    set(QUINTGR_NOT_RELEASE_WHY "the source archive is of a snapshot")
    set(QUINTGR_COMMIT_DATE "${CMAKE_MATCH_3}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5}")
  endif()
  message(STATUS "quintgr version ${QUINTGR_VERSION}")
  return()
endif()

find_package(Git QUIET)
if(GIT_FOUND)
  # Only the history of this source tree counts, not that of a repository
  # it happens to lie in (a source archive unpacked inside another checkout).
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
    RESULT_VARIABLE qg_top_result OUTPUT_VARIABLE qg_top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" qg_source)
  if(qg_top_result EQUAL 0)
    file(REAL_PATH "${qg_top}" qg_top)
  endif()
endif()

# The newest commit that brought TEXT into FILE (a pickaxe search: commits
# that changed how often it occurs, the first that holds it), into OUT; ""
# when none does.
function(qg_first_with file text out)
  set(${out} "" PARENT_SCOPE)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log --format=%H "-S${text}" HEAD -- "${file}"
    RESULT_VARIABLE result OUTPUT_VARIABLE commits ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR commits STREQUAL "")
    return()
  endif()
  string(REPLACE "\n" ";" commits "${commits}")
  foreach(commit IN LISTS commits)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} show "${commit}:${file}"
      RESULT_VARIABLE result OUTPUT_VARIABLE content ERROR_QUIET)
    string(FIND "${content}" "${text}" at)
    if(result EQUAL 0 AND NOT at EQUAL -1)
      set(${out} "${commit}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Whether commit is the edge of a shallow clone (its parents not fetched).
function(qg_shallow_edge commit out)
  set(${out} OFF PARENT_SCOPE)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --git-path shallow
    RESULT_VARIABLE result OUTPUT_VARIABLE shallow ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(result EQUAL 0 AND NOT IS_ABSOLUTE "${shallow}")
    set(shallow "${PROJECT_SOURCE_DIR}/${shallow}")
  endif()
  if(result EQUAL 0 AND EXISTS "${shallow}")
    file(STRINGS "${shallow}" edges)
    if(commit IN_LIST edges)
      set(${out} ON PARENT_SCOPE)
    endif()
  endif()
endfunction()

if(GIT_FOUND AND qg_top_result EQUAL 0 AND qg_top STREQUAL qg_source)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
            ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --no-show-signature
            --date=format-local:%Y%m%d.%H%M%S "--format=%ct %cd %H"
    RESULT_VARIABLE qg_git_result OUTPUT_VARIABLE qg_git_out ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(qg_git_result EQUAL 0 AND qg_git_out MATCHES "^([0-9]+) (([0-9][0-9][0-9][0-9])([0-9][0-9])([0-9][0-9])\\.[0-9]+) ([0-9a-f]+)$")
    set(QUINTGR_COMMIT_EPOCH "${CMAKE_MATCH_1}")
    set(QUINTGR_COMMIT_DATE "${CMAKE_MATCH_3}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5}")
    set(qg_stamp "${CMAKE_MATCH_2}")
    set(qg_head "${CMAKE_MATCH_6}")
    string(SUBSTRING "${qg_head}" 0 10 qg_hash)

    # The release commit: where both the heading and project()'s number
    # came, the later of the two.
    qg_first_with(CHANGELOG.md "## ${PROJECT_VERSION} (" qg_by_changelog)
    file(STRINGS "${PROJECT_SOURCE_DIR}/CMakeLists.txt" qg_project_line REGEX "^project\\([^ )]+ VERSION ")
    list(GET qg_project_line 0 qg_project_line)
    string(REGEX MATCH "^project\\([^ )]+ VERSION [0-9.]+" qg_project_text "${qg_project_line}")
    qg_first_with(CMakeLists.txt "${qg_project_text}" qg_by_project)
    set(qg_release "${qg_by_changelog}")
    if(qg_by_project AND qg_by_changelog)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} merge-base --is-ancestor
        ${qg_by_changelog} ${qg_by_project} RESULT_VARIABLE qg_older ERROR_QUIET)
      if(qg_older EQUAL 0)
        set(qg_release "${qg_by_project}")
      endif()
    endif()
    if(qg_release)
      qg_shallow_edge("${qg_release}" qg_edge)
    endif()

    if(NOT qg_by_changelog)
      set(QUINTGR_NOT_RELEASE_WHY "CHANGELOG.md has no heading \"## ${PROJECT_VERSION} (...)\" in any commit")
    elseif(NOT qg_by_project)
      set(QUINTGR_NOT_RELEASE_WHY "no commit of CMakeLists.txt says \"${qg_project_text}\"")
    elseif(qg_edge)
      set(QUINTGR_NOT_RELEASE_WHY "this shallow clone stops at commit ${qg_release}, so it cannot tell whether version ${PROJECT_VERSION} came there (fetch the whole history)")
    elseif(NOT qg_release STREQUAL qg_head)
      string(SUBSTRING "${qg_release}" 0 10 qg_release_short)
      set(QUINTGR_NOT_RELEASE_WHY "version ${PROJECT_VERSION} was released at commit ${qg_release_short}, and this is a later one (a release raises project(VERSION) and adds its heading to CHANGELOG.md)")
    endif()
    if(QUINTGR_NOT_RELEASE_WHY)
      set(QUINTGR_VERSION "${PROJECT_VERSION}+git${qg_stamp}.${qg_hash}")
      set(QUINTGR_RELEASE_BUILD OFF)
    endif()

    # A new commit or checkout configures again, so the version follows it.
    if(NOT CMAKE_SCRIPT_MODE_FILE)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
        RESULT_VARIABLE qg_dir_result OUTPUT_VARIABLE qg_git_dir ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(qg_dir_result EQUAL 0)
        foreach(qg_file HEAD logs/HEAD)
          if(EXISTS "${qg_git_dir}/${qg_file}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${qg_git_dir}/${qg_file}")
          endif()
        endforeach()
      endif()
    endif()
  endif()
endif()
message(STATUS "quintgr version ${QUINTGR_VERSION}")
