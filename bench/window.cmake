# Drives a search through the real window and times it; window-vs-headless.sh runs it against
# the headless tool. It goes straight into the build folder, where the script looks for it.
if(SORVANE_BUILD_UI AND WIN32)
  # The Windows window; bench/windows-window-vs-headless.sh runs it under Wine.
  add_executable(sorvane-window-search window-search-win32.cpp
    ${PROJECT_SOURCE_DIR}/app/win32/XPTheme.cpp)
  target_link_libraries(sorvane-window-search PRIVATE sorvane_win32ui sorvane_resources)
  set_target_properties(sorvane-window-search PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
elseif(SORVANE_BUILD_UI)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  add_executable(sorvane-window-search window-search.cpp)
  target_link_libraries(sorvane-window-search PRIVATE sorvane_ui Qt6::Test)
  set_target_properties(sorvane-window-search PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
