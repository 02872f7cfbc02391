add_executable(launch_bench LaunchBench.cpp ${CMAKE_SOURCE_DIR}/app/ProgramSettings.cpp)
target_link_libraries(launch_bench PRIVATE game_components game engine foundation game_test_paths
  benchmark::benchmark)
# The floors: empty programs that load what the program loads headless, and with its window.
foreach(floor launch_floor launch_floor_window)
  add_executable(${floor} LaunchFloor.cpp)
  target_link_libraries(${floor} PRIVATE game_components game engine foundation ${CMAKE_DL_LIBS})
  target_link_options(${floor} PRIVATE LINKER:--no-as-needed)
endforeach()
target_link_libraries(launch_floor_window PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf
  SDL2_image::SDL2_image)
target_compile_definitions(launch_bench PRIVATE VANTORA_PROGRAM="$<TARGET_FILE:vantora>"
  VANTORA_LAUNCH_FLOOR="$<TARGET_FILE:launch_floor>"
  VANTORA_LAUNCH_FLOOR_WINDOW="$<TARGET_FILE:launch_floor_window>")
add_dependencies(launch_bench vantora launch_floor launch_floor_window)
