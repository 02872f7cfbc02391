add_executable(engine_bench EngineFrameBench.cpp)
target_link_libraries(engine_bench PRIVATE engine benchmark::benchmark)
