# The headless search tool sorvane-search: the window's search on the command line. It goes
# straight into the build folder, where the benchmark scripts look for it.
add_executable(sorvane-search sorvane-search.cpp ConsoleView.cpp)
target_link_libraries(sorvane-search PRIVATE sorvane_search)
set_target_properties(sorvane-search PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The plain single-thread walk, read and memmem loop that the tool is measured against.
if(NOT WIN32)
  add_executable(plain-walk plain-walk.cpp)
  set_target_properties(plain-walk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
