# The engine, the headless platform and the game, described once for the desktop build (the top
# CMakeLists.txt) and the browser build (web/CMakeLists.txt); each build adds its own window
# platform and the program. A build finds the outside libraries its own way and names them in
# these variables first, leaving empty those it links to the program itself:
#   SKYLOCK_GLM, SKYLOCK_BOX2D, SKYLOCK_BULLET, SKYLOCK_JSON, SKYLOCK_XML
# Which folder of src/ may include which is written in src/README.md.

include(${CMAKE_CURRENT_LIST_DIR}/skylock_functions.cmake)
get_filename_component(SKYLOCK_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

skylock_sources(ENGINE_SOURCES src/engine)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${SKYLOCK_TOP}/src)
# No engine header names Box2D or Bullet (scripts/check-includes holds that), so they stay
# private to the engine.
target_link_libraries(engine PUBLIC ${SKYLOCK_GLM}
                      PRIVATE ${SKYLOCK_BOX2D} ${SKYLOCK_BULLET} ${SKYLOCK_JSON})
skylock_warnings(engine)

skylock_sources(HEADLESS_SOURCES src/platform/headless)
add_library(platform_headless STATIC ${HEADLESS_SOURCES})
target_link_libraries(platform_headless PUBLIC engine)
skylock_warnings(platform_headless)

skylock_sources(GAME_SOURCES src/game)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine PRIVATE ${SKYLOCK_JSON} ${SKYLOCK_XML})
skylock_warnings(game)
