// Leaks one block on purpose: the sanitizer build's CTest entry passes only when LeakSanitizer
// reports it, so leak checking cannot be switched off unnoticed.

#include <cstdio>
#include <cstdlib>

int main()
{
    void *volatile block = std::malloc(64);
    std::printf("leaking %p\n", block);
    block = nullptr;
    return 0;
}
