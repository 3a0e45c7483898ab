# Build helpers shared by every module.

# Adds every immediate subfolder of `parent` (of the calling folder when no parent is given) that
# has a CMakeLists.txt, in name order.
function(tvx_add_subdirectories)
  set(parent ${CMAKE_CURRENT_SOURCE_DIR})
  set(prefix "")
  if(ARGC GREATER 0)
    set(parent ${parent}/${ARGV0})
    set(prefix ${ARGV0}/)
  endif()
  file(GLOB children RELATIVE ${parent} ${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${parent}/${child}/CMakeLists.txt)
      add_subdirectory(${prefix}${child})
    endif()
  endforeach()
endfunction()

# A shared library of the platform layer or of the suite. Its file is lib<name>.so
# unless PLAIN_NAME is given (plug-ins are <name>.so).
function(tvx_shared_library name)
  cmake_parse_arguments(ARG "PLAIN_NAME" "" "" ${ARGN})
  add_library(${name} SHARED ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  # clang links its sanitizer runtimes into executables only, so shared libraries may not
  # resolve them at link time there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  if(ARG_PLAIN_NAME)
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
endfunction()

# A module's code compiled once, as the object library <module>_objects. The module's shared
# library or program links it, and so do the tests, fuzz targets, benchmarks and demo that reach
# the module's insides in-process. Its users see include/, the source root (headers as
# "<module>/<file>.h"), the INCLUDES folders, and the LINKS libraries.
function(tvx_module_objects module)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;LINKS" ${ARGN})
  set(target ${module}_objects)
  add_library(${target} OBJECT ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}
                                              ${ARG_INCLUDES})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# Adds a test that compares the exported (defined, dynamic) names of a shared library
# with the list in `listfile`, one name per line ('#' starts a comment).
function(tvx_check_exports target listfile)
  if(TVX_FUZZ)
    return()
  endif()
  add_test(NAME ${target}.exports
           COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:${target}>
                   -DLIST=${CMAKE_CURRENT_SOURCE_DIR}/${listfile}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
  set_tests_properties(${target}.exports PROPERTIES LABELS "exports")
endfunction()

# One GoogleTest binary per module, labelled by the module.
function(tvx_add_gtest name label)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE tvxtesting GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()

# A libFuzzer target (fuzz preset only).
function(tvx_add_fuzzer name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
endfunction()
