# The engine, the headless platform and the game, described once for the desktop build (the top
# CMakeLists.txt) and the browser build (web/CMakeLists.txt); each build adds its own window
# platform and the program. A build finds the outside libraries its own way and names them in
# these variables first, leaving empty those it links to the program itself:
#   SKYLOCK_GLM, SKYLOCK_BOX2D, SKYLOCK_BULLET, SKYLOCK_JSON, SKYLOCK_XML
# Which folder of src/ may include which is written in src/README.md.

include(${CMAKE_CURRENT_LIST_DIR}/skylock_functions.cmake)
# A replay recorded by one build plays the same in every other: no build may fuse a multiply
# and an add into one rounding where another rounds twice (GCC fuses by default wherever the
# processor can, clang within an expression). Every later target of the build gets this.
add_compile_options(-ffp-contract=off)
get_filename_component(SKYLOCK_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The engine is one library per module (a folder of src/engine), each linking the modules
# src/README.md lets it include and seeing only their headers (skylock_header_tree), so the
# build itself refuses an include the other way; scripts/check-includes reads the same list as
# a backstop. `engine_list` is the list of modules (src/engine/modules.h), whose installers each
# module defines; `engine` is every module together, with the call that installs them all.
add_library(engine_list INTERFACE)
skylock_header_tree(engine_list INTERFACE src/engine)

# skylock_module(name [DEPENDS module…] [PRIVATE library…] [INTERNAL header…])
# The INTERNAL headers are the module's own (and its tests', through the INTERFACE library
# engine_<name>_internal): no other folder sees them.
function(skylock_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;PRIVATE;INTERNAL")
  skylock_sources(sources src/engine/${name})
  add_library(engine_${name} STATIC ${sources})
  skylock_header_tree(engine_${name} PUBLIC src/engine/${name} EXCLUDE ${arg_INTERNAL})
  add_library(engine_${name}_internal INTERFACE)
  if(arg_INTERNAL)
    skylock_header_tree(engine_${name}_internal INTERFACE src/engine/${name}
                        TREE internal_${name} ONLY ${arg_INTERNAL})
    target_link_libraries(engine_${name} PRIVATE engine_${name}_internal)
  endif()
  list(TRANSFORM arg_DEPENDS PREPEND engine_)
  target_link_libraries(engine_${name} PUBLIC ${arg_DEPENDS} ${SKYLOCK_GLM} PRIVATE ${arg_PRIVATE})
  skylock_warnings(engine_${name})
endfunction()

skylock_module(random)
skylock_module(storage)
skylock_module(core DEPENDS storage PRIVATE ${SKYLOCK_JSON} INTERNAL json_assets.h)
skylock_module(tween DEPENDS list core)
skylock_module(input DEPENDS list core)
skylock_module(audio DEPENDS list core)
# No engine header names Box2D or Bullet (scripts/check-includes holds that), so they stay
# private to their modules.
skylock_module(physics2d DEPENDS list core PRIVATE ${SKYLOCK_BOX2D}
               INTERNAL physics2d_world.h collider_shape.h)
skylock_module(physics3d DEPENDS list core PRIVATE ${SKYLOCK_BULLET}
               INTERNAL physics3d_world.h)
skylock_module(render DEPENDS list core random)
skylock_module(ui DEPENDS list core input render)
skylock_module(purchase DEPENDS list core ui INTERNAL store_catalog.h)
skylock_module(replay DEPENDS list core input render storage)

# A folder of src/engine that is no module above would build into nothing.
file(GLOB engine_folders CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${SKYLOCK_TOP}/src/engine
     ${SKYLOCK_TOP}/src/engine/*)
foreach(folder IN LISTS engine_folders)
  if(IS_DIRECTORY ${SKYLOCK_TOP}/src/engine/${folder} AND NOT TARGET engine_${folder})
    message(FATAL_ERROR "src/engine/${folder} is no module of cmake/skylock_targets.cmake: add it "
                        "there, linking the modules src/README.md lets it include")
  endif()
endforeach()

add_library(engine STATIC ${SKYLOCK_TOP}/src/engine/modules.cpp)
target_link_libraries(engine PUBLIC engine_list engine_core engine_random engine_storage
  engine_tween engine_input engine_audio engine_physics2d engine_physics3d engine_render
  engine_ui engine_purchase engine_replay)
skylock_warnings(engine)

skylock_sources(HEADLESS_SOURCES src/platform/headless)
add_library(platform_headless STATIC ${HEADLESS_SOURCES})
skylock_header_tree(platform_headless PUBLIC src/platform/headless)
target_link_libraries(platform_headless PUBLIC engine)
skylock_warnings(platform_headless)

skylock_sources(GAME_SOURCES src/game)
add_library(game STATIC ${GAME_SOURCES})
skylock_header_tree(game PUBLIC src/game)
target_link_libraries(game PUBLIC engine PRIVATE ${SKYLOCK_JSON} ${SKYLOCK_XML})
skylock_warnings(game)
