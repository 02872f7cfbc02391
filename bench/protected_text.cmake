add_executable(protected_text_bench ProtectedTextBench.cpp)
target_link_libraries(protected_text_bench PRIVATE foundation ZLIB::ZLIB OpenSSL::Crypto
                      benchmark::benchmark)
