add_executable(pick_bench PickBench.cpp ${CMAKE_SOURCE_DIR}/app/ProgramSettings.cpp)
target_link_libraries(pick_bench PRIVATE game_test_support engine_present)
