# GoogleTest: the system's package natively; built from Debian's sources when cross-compiling.
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${library})  # GoogleTest 1.12's own build defines these already
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
  # Listing a Windows test's cases needs Wine; do it when CTest runs, not on every build.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
