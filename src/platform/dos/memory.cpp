// memcpy, memset and memmove, which the compiler calls for copies and fills
// of records: string instructions over DS:SI and ES:DI.
#include <stddef.h>
#include <stdint.h>

// ES is DS in every program here.
extern "C" void* memcpy(void* to, const void* from, size_t count) {
    void* dst = to;
    asm volatile("rep movsb" : "+D"(dst), "+S"(from), "+c"(count) : : "memory");
    return to;
}

extern "C" void* memset(void* to, int value, size_t count) {
    void* dst = to;
    asm volatile("rep stosb" : "+D"(dst), "+c"(count) : "a"(value) : "memory");
    return to;
}

// Built without loop-pattern rewriting: the loop below would become a call
// of memmove itself.
extern "C" __attribute__((optimize("no-tree-loop-distribute-patterns"))) void* memmove(void* to, const void* from, size_t count) {
    uint8_t* dst = static_cast<uint8_t*>(to);
    const uint8_t* src = static_cast<const uint8_t*>(from);
    if (dst <= src || dst >= src + count) return memcpy(to, from, count);
    // An overlap with the destination above: copy from the end down.
    while (count > 0) {
        --count;
        dst[count] = src[count];
    }
    return to;
}
