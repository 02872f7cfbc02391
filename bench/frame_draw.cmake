add_executable(frame_draw_bench FrameDrawBench.cpp ${CMAKE_SOURCE_DIR}/app/ProgramSettings.cpp)
target_link_libraries(frame_draw_bench PRIVATE game_components game engine engine_present
  foundation SDL2::SDL2 SDL2_ttf::SDL2_ttf)
target_link_libraries(frame_draw_bench PRIVATE game_test_paths)
