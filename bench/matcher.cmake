# The text matcher benchmark: the matcher alone against a plain open + read + memmem loop,
# and the peak memory of one very large file. Run by bench/matcher-benchmark.sh, never by
# the tests.
if(NOT WIN32)
  add_executable(matcher-bench matcher_bench.cpp)
  target_link_libraries(matcher-bench PRIVATE sorvane_search)
  set_target_properties(matcher-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# The lines window's reading: time to the first lines and peak memory, by
# bench/lines-benchmark.sh.
if(NOT WIN32)
  add_executable(lines-bench lines_bench.cpp)
  target_link_libraries(lines-bench PRIVATE sorvane_search)
  set_target_properties(lines-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
