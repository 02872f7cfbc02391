add_executable(data_manager_startup_bench DataManagerStartUpBench.cpp)
target_link_libraries(data_manager_startup_bench PRIVATE game benchmark::benchmark)
target_compile_definitions(data_manager_startup_bench PRIVATE
  VANTORA_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
