# Shared helpers for the project's targets.

# Our own code builds with every warning as an error.
function(cc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports false -Wrestrict hits inside std::string at -O2 and above (its bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # Emscripten's clang 14 finds the coroutine library under std::experimental and says so at
  # every coroutine (engine/StdCoroutine.h).
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
endfunction()

# cc_add_library(NAME [DIRS sub ...] [SOURCES file ...] [EXCLUDE regex ...] [LIBS ...]): a static
# library with the repository's src/ on the include path. Its sources are every .cpp under the
# calling folder (recursively), or under the DIRS subfolders plus the SOURCES files when either
# is given, minus what matches an EXCLUDE regex.
function(cc_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE;DIRS;SOURCES" ${ARGN})
  set(sources)
  if(ARG_DIRS OR ARG_SOURCES)
    foreach(dir ${ARG_DIRS})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
    foreach(file ${ARG_SOURCES})
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    # A folder that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  cc_warnings(${name})
endfunction()

# cc_link_whole(TARGET SCOPE lib ...): links content libraries whole. Their scenes and templates
# register themselves from static objects that nothing else references.
function(cc_link_whole target scope)
  foreach(lib ${ARGN})
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# cc_add_gtest(NAME SOURCES ... LIBS ...): one GoogleTest program registered with CTest.
function(cc_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    CC_SOURCE_DIR="${PROJECT_SOURCE_DIR}" CC_BINARY_DIR="${PROJECT_BINARY_DIR}")
  cc_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # The environment is set on the discovered tests by a file CTest reads after their list: given
  # through gtest_discover_tests' PROPERTIES, a list of variables arrives split into pairs of
  # property names and values, and only its first variable was set.
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${environment_file}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT\n"
    "    \"${CC_TEST_ENVIRONMENT}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()

# What every test runs with: no window or sound device, leaks reported, stacks on UB reports.
set(CC_TEST_ENVIRONMENT
  "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")

# cc_add_bench(NAME SOURCES ... LIBS ...): one Google Benchmark program (never run by CTest).
function(cc_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  cc_warnings(${name})
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(cc_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
