// The entry point every fuzz target defines: libFuzzer calls it with each input it makes; the
// replay program (ReplayMain) calls it with each file of a committed corpus, so that the corpus
// runs as a test in every build. An input may be refused with an exception (the code's clear
// error); a crash, a hang or a sanitizer report is a fault. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
