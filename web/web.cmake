# The browser build: the same game code with the web backend, built by
# Debian's emscripten into site/ (index.html, quintgr.js, quintgr.wasm, the
# deck and the points file). The font tables and the default deck come from
# the native tools, built first by tools/web.sh and given here.
option(QUINTGR_WERROR "Treat warnings as errors" OFF)
set(QG_FONT_CPP "" CACHE FILEPATH "Font tables made by the native quintgr-fontgen")
set(QG_DECK "" CACHE FILEPATH "Default deck made by the native quintgr-deck")
if(NOT EXISTS "${QG_FONT_CPP}" OR NOT EXISTS "${QG_DECK}")
  message(FATAL_ERROR "The browser build needs -DQG_FONT_CPP=... and -DQG_DECK=... from a native build; use tools/web.sh")
endif()

set(QG_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(QUINTGR_WERROR)
  list(APPEND QG_WARNINGS -Werror)
endif()

file(GLOB QG_WEB_SRCS CONFIGURE_DEPENDS
  src/platform/*.cpp src/game/*.cpp src/ai/*.cpp
  src/screens/*.cpp src/scores/*.cpp src/devices/*.cpp src/app/*.cpp)
# The window, the headless script player and its screen files stay native.
list(FILTER QG_WEB_SRCS EXCLUDE REGEX "(sdl_backend|headless|png_io|script)\\.cpp$")
list(FILTER QG_WEB_SRCS EXCLUDE REGEX "app/main\\.cpp$")

set(QG_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
add_executable(quintgr ${QG_WEB_SRCS} ${QG_FONT_CPP})
target_include_directories(quintgr PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_compile_options(quintgr PRIVATE ${QG_WARNINGS})
target_compile_definitions(quintgr PRIVATE QUINTGR_VERSION="${QUINTGR_VERSION}")
# The page has no computer opponent yet: leave out the built-in table's line
# values (1.7 MB); the computer would learn them when the game starts.
target_compile_definitions(quintgr PRIVATE QUINTGR_LEARN_EVERY_TABLE=1)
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
