// The fuzz targets' one way to fail: a message naming the broken rule, then
// an abort, which libFuzzer keeps as a crash input and the replay test reports.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* condition, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

inline void Fail(const char* file, int line, const char* condition, const char* format, ...) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n  ", file, line, condition);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition, ...)                                               \
    do {                                                                         \
        if (!(condition)) fuzz::Fail(__FILE__, __LINE__, #condition, __VA_ARGS__); \
    } while (0)
