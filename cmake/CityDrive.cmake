# Shared helpers for the CityDrive build: third-party packages and our target conventions.
include(GNUInstallDirs)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(Bullet REQUIRED CONFIG)   # single precision build: BulletDynamics, BulletCollision, LinearMath
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 QUIET)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
find_package(OpenGL QUIET)

if(NOT TARGET cd::bullet)
  add_library(cd_bullet INTERFACE)
  target_include_directories(cd_bullet SYSTEM INTERFACE ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR})
  target_link_directories(cd_bullet INTERFACE ${BULLET_ROOT_DIR}/${BULLET_LIBRARY_DIRS})
  target_link_libraries(cd_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
  target_compile_definitions(cd_bullet INTERFACE ${BULLET_DEFINITIONS})
  add_library(cd::bullet ALIAS cd_bullet)

  # Recast/Detour ship neither a CMake nor a pkg-config file on Debian.
  add_library(cd_recast INTERFACE)
  target_include_directories(cd_recast SYSTEM INTERFACE /usr/include/recastnavigation)
  target_link_libraries(cd_recast INTERFACE DetourTileCache DetourCrowd Detour Recast)
  add_library(cd::recast ALIAS cd_recast)
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(-Wl,--no-as-needed)

# Warnings are errors for our own code only where asked for (the presets and CI set
# CD_WERROR=ON): a plain build with another compiler release must not fail on a new warning,
# and GCC 12 at -O3 warns falsely inside the standard library. Third-party headers are SYSTEM.
option(CD_WERROR "Treat warnings in our own code as errors" OFF)
set(CD_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
if(CD_WERROR)
  list(APPEND CD_WARNINGS -Werror -Wno-error=deprecated-declarations)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false "may be used uninitialized" (std::variant, std::optional) and
  # "array bounds" (std::string copies) warnings at -O2; keep them visible but not fatal.
  list(APPEND CD_WARNINGS -Wshadow=local)
  if(CD_WERROR)
    list(APPEND CD_WARNINGS -Wno-error=maybe-uninitialized -Wno-error=array-bounds
      -Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=restrict)
  endif()
else()
  list(APPEND CD_WARNINGS -Wshadow-uncaptured-local)
endif()

# Headers nearly every file of ours includes, precompiled once per target (CD_PCH=ON). Off by
# default: with some seventy small targets a full build spends more on the per-target headers
# (about 100 MB each) than it saves (a full Release build took less CPU without them on our machines).
option(CD_PCH "Precompile the common standard and JSON headers" OFF)
function(cd_precompile name)
  if(CD_PCH)
    target_precompile_headers(${name} PRIVATE <algorithm> <functional> <map> <memory> <string>
                              <vector> <nlohmann/json.hpp>)
  endif()
endfunction()

# cd_library(NAME folder_target SOURCES ... DEPS ...)
# Every .cpp in the folder is compiled unless SOURCES is given; the folder's parent directory is
# on the include path so code includes "engine/runtime/GameObject.h" style paths from the root.
function(cd_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  # Shared, so every component's self-registration (a static object in its .cpp) is loaded
  # by each program that links the library, whether or not it names the component.
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  cd_precompile(${name})
endfunction()

function(cd_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# cd_test(NAME SOURCES ... DEPS ... [LABELS unit|scenario|net])
# Tests labelled "unit" are the ones CI also runs under the sanitizers.
function(cd_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # The code under test lives in the optimised libraries; the test programs themselves only
  # drive it, so they are compiled at -O1, which builds them about a fifth faster.
  target_compile_options(${name} PRIVATE ${CD_WARNINGS} $<$<CONFIG:Release>:-O1>)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(CD_PCH)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <algorithm> <functional> <map>
                              <memory> <string> <vector> <nlohmann/json.hpp>)
  endif()
  target_compile_definitions(${name} PRIVATE
    CD_SOURCE_DIR="${PROJECT_SOURCE_DIR}" CD_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
  if("unit" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY CD_UNIT_TESTS ${name})
  endif()
endfunction()

# cd_bench(NAME SOURCES ... DEPS ...)
function(cd_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE CD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Adds tests/<dir> or bench/<dir> only when it exists and its source folder is configured.
function(cd_add_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

if(CD_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# True when source folder DIR is part of this configuration.
function(cd_is_configured dir out)
  if(CD_SUBDIRS AND NOT dir IN_LIST CD_SUBDIRS)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()
