#include "tests/robustness/ShapeLifetime.h"

#include "window/mainUnit.h"

#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ALAKZAT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALAKZAT_ASAN 1
#endif
#endif

#ifdef ALAKZAT_ASAN
// The sanitizer's allocator: nonzero for a block it handed out and that is
// not freed yet. GCC ships no header that declares it.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif

namespace {

// Plain storage: it must still be there after the program's objects are gone.
const void* noted[TShapeTable::Last];

// Constructed before the slot table, so destroyed after it: by then every
// shape must be freed.
struct CheckAtExit {
    ~CheckAtExit()
    {
        int live = 0;
        for (const void* shape : noted)
            live += isLiveBlock(shape) ? 1 : 0;
        if (live > 0) {
            std::fprintf(stderr, "%d shape(s) of the slot table not freed when the program ended\n", live);
            _exit(1);
        }
    }
};
[[gnu::init_priority(101)]] CheckAtExit checkAtExit;

} // namespace

bool isLiveBlock(const void* block)
{
#ifdef ALAKZAT_ASAN
    return block != nullptr && __sanitizer_get_ownership(block) != 0;
#else
    (void)block;
    return false;
#endif
}

std::string shapesLeftBehind()
{
    std::string report;
    for (int n = TShapeTable::First; n <= TShapeTable::Last; ++n) {
        const void*& before = noted[n - TShapeTable::First];
        const void* now = shapes[n];
        if (now != before && isLiveBlock(before))
            report += "the shape replaced in slot " + std::to_string(n) + " was not freed; ";
        before = now;
    }
    return report;
}
