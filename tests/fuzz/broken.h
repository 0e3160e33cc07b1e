#pragma once
// What a fuzz target does when a reader breaks its promise without crashing: says which promise
// went, and aborts, so the fuzzer keeps the input as it keeps a crash's.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void broken(const std::string& what) {
    std::fprintf(stderr, "broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
