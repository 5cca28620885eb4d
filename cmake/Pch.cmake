# Precompiled headers: the large library headers that nearly every file includes (the standard
# containers, nlohmann-json, GLM), compiled once per build and reused by every C++ target; the
# tests' programs reuse a second one that adds GoogleTest and GoogleMock. They only save
# compiling: each file still includes what it uses, and scripts/tidy reads the sources without
# them, so a file that forgets an include still fails there. -DCASTLE_PCH=OFF builds without.
set(CASTLE_PCH_HEADERS
    <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <utility> <variant> <vector>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# Every target defined in DIR and below.
function(castle_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    castle_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every static library and executable defined so far one of the shared headers: the
# tests' programs (named *_tests) the one with GoogleTest, the others the plain one.
function(castle_share_precompiled_headers)
  add_library(castle_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(castle_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(castle_pch PRIVATE ${CASTLE_PCH_HEADERS})
  if(TARGET GTest::gtest)
    add_library(castle_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(castle_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    target_precompile_headers(castle_test_pch PRIVATE ${CASTLE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  castle_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^castle(_test)?_pch$")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY" AND NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    if(target MATCHES "_tests$" AND TARGET castle_test_pch)
      target_precompile_headers(${target} REUSE_FROM castle_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM castle_pch)
    endif()
  endforeach()
endfunction()
