// Leaks one block on purpose: the sanitizer build's CTest entry passes only when LeakSanitizer
// reports it, so leak checking cannot be switched off unnoticed.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The only copy of the pointer lives in this frame, which is gone (and overwritten below) before
// the leak check runs, so no stale copy on the stack or in a register can make the block look
// reachable.
[[gnu::noinline]] void leakOneBlock()
{
    void *volatile block = std::malloc(64);
    std::memset(block, 0x5a, 64);
    block = nullptr;
}

[[gnu::noinline]] void scrubStack()
{
    volatile unsigned char area[16384];
    for (unsigned i = 0; i < sizeof(area); ++i)
        area[i] = 0;
}

} // namespace

int main()
{
    leakOneBlock();
    scrubStack();
    std::puts("leaked one block of 64 bytes");
    return 0;
}
