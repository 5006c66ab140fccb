# SPDX-License-Identifier: MIT
# The browser build: the game's libraries (src/) with the web backend, built
# by Debian's emscripten into site/: the page (index.html and its scripts,
# the manifest, the icons, the service worker), the game (quintgr.js and
# .wasm), the computer's engine for its Web Worker (quintgr-ai.js and .wasm,
# with the values file quintgr.values), the deck and the points file. The
# font tables, the default deck, the icons and the values come from the
# native tools, built first by tools/web.sh and given to the top-level
# CMakeLists.txt.
set(QG_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
add_executable(quintgr src/app/web_main.cpp)
target_link_libraries(quintgr PRIVATE qg_app qg_backend_web)
qg_flags(quintgr)
target_compile_definitions(quintgr PRIVATE QUINTGR_VERSION="${QUINTGR_VERSION}")
target_link_options(quintgr PRIVATE
  -Os
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16777216
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=startQuintgr
  -sEXPORTED_FUNCTIONS=_main,_qg_page_key,_qg_pointer,_qg_page_quit,_qg_check_points,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sASYNCIFY_IMPORTS=qg_wait,qg_prepare_files
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/page_lib.js"
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/ai_link.js"
  -lidbfs.js)
# The page's side of the program (what src/backends/web/web_page.cpp and
# src/flow/computer_work_web.cpp call) is linked in from these libraries.
set_target_properties(quintgr PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QG_SITE}
  LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/page_lib.js;${CMAKE_CURRENT_SOURCE_DIR}/web/ai_link.js")

# The computer's engine alone, for the page's Web Worker (web/ai_worker.js):
# its libraries built for speed, one thread, the built-in table's values
# from the data file quintgr.values.
target_compile_options(qg_ai_core PRIVATE -O3)
target_compile_options(qg_ai PRIVATE -O3)
add_executable(quintgr-ai src/ai/web_worker.cpp src/ai/web_learning.cpp src/ai/web_review.cpp)
target_link_libraries(quintgr-ai PRIVATE qg_ai)
qg_flags(quintgr-ai)
target_link_options(quintgr-ai PRIVATE
  -O3
  -sENVIRONMENT=worker
  -sMODULARIZE=1 -sEXPORT_NAME=QuintgrAi
  -sALLOW_MEMORY_GROWTH=1
  -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_qg_ai_serve,_qg_ai_review_begin,_qg_ai_review_card,_qg_ai_review_text,_malloc,_free,_qg_ai_to_learn,_qg_ai_learn_count,_qg_ai_learn_start,_qg_ai_learn_games,_qg_ai_learn_round,_qg_ai_learn_steps,_qg_ai_learn_slot,_qg_ai_learn_slot_visits,_qg_ai_learn_merge,_qg_ai_learner_weights,_qg_ai_learner_steps,_qg_ai_learner_play,_qg_ai_learner_visits)
set_target_properties(quintgr-ai PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QG_SITE})

# The page and the game's files beside the program.
set(QG_SITE_FILES)
foreach(pair "web/controls.js=controls.js" "web/phone.js=phone.js"
             "web/loader.js=loader.js" "web/points.js=points.js" "data/american.ini=american.ini" "web/challenges.js=challenges.js" "web/review.js=review.js" "web/keys.js=keys.js" "web/game_news.js=game_news.js" "web/file_page.js=file_page.js" "web/ai_worker.js=ai_worker.js" "web/ai_learn.js=ai_learn.js"
             "web/manifest.webmanifest=manifest.webmanifest" "data/quintgr.ini=quintgr.ini"
             "${QG_ICONS}/32x32/quintgr.png=icon-32.png" "${QG_ICONS}/180x180/quintgr.png=icon-180.png"
             "${QG_ICONS}/192x192/quintgr.png=icon-192.png" "${QG_ICONS}/512x512/quintgr.png=icon-512.png"
             "${QG_VALUES}=quintgr.values")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  get_filename_component(from "${from}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_custom_command(OUTPUT ${QG_SITE}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${QG_SITE}/${to}
    DEPENDS ${from})
  list(APPEND QG_SITE_FILES ${QG_SITE}/${to})
endforeach()
add_custom_command(OUTPUT ${QG_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/index.html -DOUTPUT=${QG_SITE}/index.html
          -DWASM=$<TARGET_FILE_DIR:quintgr>/quintgr.wasm -P ${CMAKE_CURRENT_SOURCE_DIR}/web/page_size.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_SOURCE_DIR}/web/page_size.cmake quintgr
  VERBATIM)
list(APPEND QG_SITE_FILES ${QG_SITE}/index.html)
add_custom_command(OUTPUT ${QG_SITE}/cards.tpg
  COMMAND ${CMAKE_COMMAND} -E copy ${QG_DECK} ${QG_SITE}/cards.tpg
  DEPENDS ${QG_DECK})
list(APPEND QG_SITE_FILES ${QG_SITE}/cards.tpg)

# The service worker carries the site's version, a digest of every file it
# keeps, so that a new build replaces the stored copy, and the files' names.
set(QG_VERSIONED ${QG_SITE_FILES} $<TARGET_FILE_DIR:quintgr>/quintgr.js $<TARGET_FILE_DIR:quintgr>/quintgr.wasm
    $<TARGET_FILE_DIR:quintgr-ai>/quintgr-ai.js $<TARGET_FILE_DIR:quintgr-ai>/quintgr-ai.wasm)
add_custom_command(OUTPUT ${QG_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js -DOUTPUT=${QG_SITE}/sw.js
          "-DFILES=$<JOIN:${QG_VERSIONED},|>" "-DCOMPUTER=ai_worker.js|ai_learn.js|quintgr-ai.js|quintgr-ai.wasm|quintgr.values" -P ${CMAKE_CURRENT_SOURCE_DIR}/web/site_version.cmake
  DEPENDS ${QG_VERSIONED} quintgr quintgr-ai ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js
          ${CMAKE_CURRENT_SOURCE_DIR}/web/site_version.cmake
  VERBATIM)
add_custom_target(site ALL DEPENDS ${QG_SITE_FILES} ${QG_SITE}/sw.js)
