# SPDX-License-Identifier: MIT
# The version of this build, from the one number in project(VERSION) and the
# git history:
#
#   X.Y.Z                            the commit tagged vX.Y.Z, or a source
#                                    tree without git history
#   X.Y.Z+git<yyyymmdd>.<hhmmss>.<hash>  any other commit: its commit time
#                                    (UTC) and the first 10 digits of its hash
#
# so a package built after a later commit always upgrades the one before,
# two commits of the same day included, and a release tag outranks every
# build before it only once project(VERSION) is raised for it. Clones without
# tags (CI) or shallow ones simply get the +git form; nothing here fails for
# want of history.
#
# Sets QUINTGR_VERSION, QUINTGR_RELEASE_BUILD (ON for a tagged release),
# QUINTGR_COMMIT_EPOCH (the last commit's time, seconds since 1970; "" without
# git) and QUINTGR_COMMIT_DATE (its YYYY-MM-DD).
set(QUINTGR_VERSION "${PROJECT_VERSION}")
set(QUINTGR_RELEASE_BUILD ON)
set(QUINTGR_COMMIT_EPOCH "")
set(QUINTGR_COMMIT_DATE "")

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
    string(SUBSTRING "${CMAKE_MATCH_6}" 0 10 qg_hash)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} tag --points-at HEAD
      RESULT_VARIABLE qg_tag_result OUTPUT_VARIABLE qg_tags ERROR_QUIET)
    if(NOT (qg_tag_result EQUAL 0 AND qg_tags MATCHES "(^|\n)v${PROJECT_VERSION}(\n|$)"))
      set(QUINTGR_VERSION "${PROJECT_VERSION}+git${qg_stamp}.${qg_hash}")
      set(QUINTGR_RELEASE_BUILD OFF)
    endif()

    # A new commit or checkout configures again, so the version follows it.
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
message(STATUS "quintgr version ${QUINTGR_VERSION}")
