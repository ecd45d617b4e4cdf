# The layers of src/README.md held by the build: a file of the core module that includes the
# game does not compile (the game's headers are not there to be found), while one that includes
# storage, which core links, does. Each is built on its own when CTest runs.
foreach(probe IN ITEMS core_includes_storage core_includes_game)
  add_library(layers_${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/layers/${probe}.cpp)
  target_link_libraries(layers_${probe} PRIVATE engine_core)
  add_test(NAME layers/${probe}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layers_${probe})
  # One build at a time in the build folder.
  set_tests_properties(layers/${probe} PROPERTIES RESOURCE_LOCK build_folder)
endforeach()
set_tests_properties(layers/core_includes_game PROPERTIES
                     PASS_REGULAR_EXPRESSION "game/game.h: No such file or directory")
