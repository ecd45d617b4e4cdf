# Helpers shared by the desktop and the browser builds.

# Our own code builds with warnings as errors.
function(skylock_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Sources are picked up by folder (relative to the project's top), so adding a file never means
# editing a list.
function(skylock_sources out)
  get_filename_component(top ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${top}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The headers of one folder of src/ (`dir`, with its subfolders), as a folder of links in the
# build folder that keeps their paths (<tree>/engine/core/engine.h → src/engine/core/engine.h),
# given to `target` as an include folder in `scope` (PUBLIC, PRIVATE or INTERFACE). src/ itself
# is nobody's include folder, so a file can include only the folders its target links: any
# other #include is a missing file and stops the build. With EXCLUDE, those file names are left
# out; with ONLY, only they are in. TREE names the folder of links (the folder's path by
# default).
function(skylock_header_tree target scope dir)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "TREE" "EXCLUDE;ONLY")
  get_filename_component(top ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  string(REPLACE "/" "_" tree_name ${dir})
  if(arg_TREE)
    set(tree_name ${arg_TREE})
  endif()
  set(tree ${CMAKE_BINARY_DIR}/include_trees/${tree_name})
  if(dir STREQUAL "src/engine")
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${top}/src ${top}/${dir}/*.h)
  else()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${top}/src ${top}/${dir}/*.h)
  endif()
  file(REMOVE_RECURSE ${tree})
  foreach(h IN LISTS headers)
    get_filename_component(name ${h} NAME)
    if(arg_EXCLUDE AND name IN_LIST arg_EXCLUDE)
      continue()
    endif()
    if(arg_ONLY AND NOT name IN_LIST arg_ONLY)
      continue()
    endif()
    get_filename_component(folder ${tree}/${h} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${top}/src/${h} ${tree}/${h} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${tree})
endfunction()

# Gives `target` the header build_id.h, naming the commit it was built from and `platform`
# ("desktop", "web"); replay files carry the name, so a replay can tell another build's.
function(skylock_build_id target platform)
  get_filename_component(top ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  set(dir ${CMAKE_BINARY_DIR}/generated)
  add_custom_target(${target}_build_id
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${top} -DOUT=${dir}/build_id.h -DPLATFORM=${platform}
            -P ${top}/cmake/build_id.cmake
    BYPRODUCTS ${dir}/build_id.h
    COMMENT "Naming the build")
  add_dependencies(${target} ${target}_build_id)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
