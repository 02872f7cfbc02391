add_executable(choice_turn_bench ChoiceTurnBench.cpp)
target_link_libraries(choice_turn_bench PRIVATE game benchmark::benchmark)
target_compile_definitions(choice_turn_bench PRIVATE VANTORA_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
