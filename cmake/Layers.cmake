# Each layer is a static library made of every source in its folder, so adding a class
# needs no CMake edit. CONFIGURE_DEPENDS re-globs on the next build.
function(br_layer name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  # Folders that belong to another library (the window half of a layer) stay out.
  foreach(_skip ${BR_LAYER_EXCLUDE_DIRS})
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${_skip}/")
  endforeach()
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  set(_scope PUBLIC)
  if(NOT _srcs)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${name} ${_scope} "${CMAKE_SOURCE_DIR}")
  foreach(dep ${ARGN})
    target_link_libraries(${name} ${_scope} ${dep})
  endforeach()
endfunction()

# A test suite per folder: tests/<path>/*.cpp becomes one executable registered with CTest.
function(br_test_suite name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE br_test_doubles GTest::gtest GTest::gmock GTest::gtest_main ${ARGN})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  # Cases are named by their suite's name generator; without one, the index, never a dump of
  # the parameter's bytes in the test's name. Suites whose code runs threads carry the label
  # "threads" (the tsan preset runs those).
  if(name IN_LIST BR_THREAD_SUITES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "BR_ASSET_DIR=${CMAKE_SOURCE_DIR}/assets" LABELS threads)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "BR_ASSET_DIR=${CMAKE_SOURCE_DIR}/assets")
  endif()
endfunction()

# Include paths and definitions that stay inside a layer (library headers kept out of game/).
function(br_private_include name)
  get_target_property(_type ${name} TYPE)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} PRIVATE ${ARGN})
  endif()
endfunction()
