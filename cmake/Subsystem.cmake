# The .cpp files of a folder and of all its subfolders, except subfolders
# that have a CMakeLists.txt of their own (they build a library of their own).
# A file moved into a subfolder therefore stays in the build.
function(goreader_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(result "")
  foreach(source ${found})
    set(keep TRUE)
    foreach(list ${own_lists})
      get_filename_component(dir ${list} DIRECTORY)
      string(FIND "${source}" "${dir}/" at)
      if(at EQUAL 0)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND result ${source})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One static library per subsystem folder, from its sources (see above), so
# that adding a unit needs no edit of a shared list.
function(goreader_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  goreader_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# A plug-in module of the programs from the sources of its folder, named
# FILE as the install folder names it (base/installnames.h). Only its entry
# function is seen from outside, and it may use nothing of the programs'
# libraries, which it does not link: the link refuses what it leaves
# unresolved (except in the fuzz build, whose sanitizer runtime lives in
# the programs).
function(goreader_module name)
  cmake_parse_arguments(ARG "" "FILE" "DEPS" ${ARGN})
  goreader_sources(sources)
  add_library(${name} MODULE ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${ARG_FILE}
    LIBRARY_OUTPUT_DIRECTORY ${GOREADER_MODULE_DIR} CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  add_dependencies(goreader_modules ${name})
  set_property(GLOBAL APPEND PROPERTY GOREADER_MODULES ${name})
endfunction()

# One GoogleTest program per test folder, from the *_test.cpp files of the
# folder and its subfolders.
function(goreader_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform_fakes testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A libFuzzer target fuzz_<name> from the given sources. Seed files in the
# folder's seeds/ are copied into the build's corpus folder; a target may add
# generated seeds there too (${CMAKE_CURRENT_BINARY_DIR}/corpus).
function(goreader_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
    file(COPY ${CMAKE_CURRENT_SOURCE_DIR}/seeds/ DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  endif()
endfunction()

# A benchmark program bench_<name> (Google Benchmark or its own timing).
function(goreader_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
