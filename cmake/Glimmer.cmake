# glimmer_library(NAME DIR <dir> [DEPS ...]): one library per folder, sources found by glob
# so that adding a file needs no edit here.
function(glimmer_library name)
  cmake_parse_arguments(G "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT G_DIR)
    set(G_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${G_DIR}/*.cpp")
  if(NOT srcs)
    # A folder whose code has not landed yet still gives a library to link.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${G_DEPS} PRIVATE ${G_PRIVATE_DEPS})
  target_compile_definitions(${name} PUBLIC GLIMMER_CONTENT_DIR="${GLIMMER_CONTENT_DIR}")
endfunction()

# glimmer_tests(LABEL [LIBS ...]): one test program per tests/<label>/, each test labelled.
function(glimmer_tests label)
  cmake_parse_arguments(G "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${label}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  set(target ${label}_tests)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${G_LIBS} test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE GLIMMER_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${label}/fixtures")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label}
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
