# Shared build settings and the two helpers every module uses.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

add_library(crossway_warnings INTERFACE)
target_compile_options(crossway_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)

# GCC has sized deallocation on in C++14 and later; clang needs asking (the routine frames use it).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>)
endif()

if(CROSSWAY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CROSSWAY_FUZZ needs clang (CXX=clang++ CC=clang)")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CROSSWAY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Objects, not an archive member: nothing refers to the options, so an archive would drop them.
  add_library(crossway_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
endif()

# Every executable of a sanitizer build starts with the runtime options it needs.
function(crossway_sanitizer_defaults target)
  if(CROSSWAY_SANITIZE)
    target_link_libraries(${target} PRIVATE crossway_sanitizer_defaults)
  endif()
endfunction()

set(CROSSWAY_ASSETS_DIR "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "Default folder of the authored assets")

# crossway_library(<target> [DEPS public...] [PRIVATE_DEPS private...])
# Builds every .cpp below the calling folder into a static library.
function(crossway_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS} crossway_warnings)
  # The game's libraries call each other in one large cycle; repeat it often enough on link
  # lines that every member finds what it needs whatever order the linker pulls them in.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 6)
  set_property(GLOBAL APPEND PROPERTY CROSSWAY_MODULES ${name})
endfunction()

# Links every module in whole, so that components registered by name in any module are present.
function(crossway_link_all_modules target)
  get_property(modules GLOBAL PROPERTY CROSSWAY_MODULES)
  set(files "")
  foreach(m IN LISTS modules)
    list(APPEND files "$<TARGET_FILE:${m}>")
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${modules})
  add_dependencies(${target} ${modules})
endfunction()

# crossway_test(<target> [DEPS libs...] [WHOLE_DEPS libs...])
# Builds every .cpp of the calling folder into one GoogleTest binary; CTest sees each test.
# WHOLE_DEPS are linked in whole, for tests that load templates naming their components.
function(crossway_test name)
  cmake_parse_arguments(A "" "" "DEPS;WHOLE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "${name}: no tests yet, skipped")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} crossway_testing GTest::gmock GTest::gtest crossway_warnings)
  crossway_sanitizer_defaults(${name})
  foreach(lib IN LISTS A_WHOLE_DEPS)
    target_link_libraries(${name} PRIVATE -Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive ${lib})
    add_dependencies(${name} ${lib})
  endforeach()
  target_compile_definitions(${name} PRIVATE CROSSWAY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Under the sanitizers Mesa draws on the calling thread: leak checking stops the world, and
  # rasteriser threads winding down meanwhile can crash its tracer.
  if(CROSSWAY_SANITIZE)
    set(render_threads 0)
  else()
    set(render_threads 2)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=${render_threads}")
endfunction()
