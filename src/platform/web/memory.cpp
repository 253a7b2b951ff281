// memcpy, memset and memmove, which every port provides: here the WebAssembly
// bulk-memory instructions.
#include <stddef.h>

extern "C" {

void* memcpy(void* to, const void* from, size_t count) {
    __builtin_memmove(to, from, count);
    return to;
}

void* memmove(void* to, const void* from, size_t count) {
    __builtin_memmove(to, from, count);
    return to;
}

void* memset(void* to, int value, size_t count) {
    __builtin_memset(to, value, count);
    return to;
}

}  // extern "C"
