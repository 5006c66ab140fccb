# The browser build: the game's libraries (src/) with the web backend, built
# by Debian's emscripten into site/ (index.html, quintgr.js, quintgr.wasm,
# the deck and the points file). The font tables and the default deck come
# from the native tools, built first by tools/web.sh and given to the
# top-level CMakeLists.txt.
set(QG_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
add_executable(quintgr src/app/web_main.cpp)
target_link_libraries(quintgr PRIVATE qg_app qg_backend_web)
target_compile_options(quintgr PRIVATE ${QG_WARNINGS})
target_compile_definitions(quintgr PRIVATE QUINTGR_VERSION="${PROJECT_VERSION}")
target_link_options(quintgr PRIVATE
  -Os
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16777216
  -lidbfs.js)
set_target_properties(quintgr PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QG_SITE})

# The page and the game's files beside the program.
set(QG_SITE_FILES)
foreach(pair "web/index.html=index.html" "data/quintgr.ini=quintgr.ini")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${QG_SITE}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${from} ${QG_SITE}/${to}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${from})
  list(APPEND QG_SITE_FILES ${QG_SITE}/${to})
endforeach()
add_custom_command(OUTPUT ${QG_SITE}/cards.tpg
  COMMAND ${CMAKE_COMMAND} -E copy ${QG_DECK} ${QG_SITE}/cards.tpg
  DEPENDS ${QG_DECK})
add_custom_target(site ALL DEPENDS ${QG_SITE_FILES} ${QG_SITE}/cards.tpg)
