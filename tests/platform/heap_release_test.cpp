// Freed pictures and sounds go back to the system: large blocks get pages of their own.
#include "platform/sdl/heap_release.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TEST(HeapRelease, ABlockAsLargeAsASmallTextureIsGivenBackWhenFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator keeps a heap of its own";
#elif defined(__GLIBC__)
  // Run in a fresh process: in this one, earlier tests may have left a free top of the heap large enough
  // to hold the block, and the C library serves it from there before it asks for pages of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        plat::fixHeapThresholds();
        // A large picture freed first: left to itself, the C library would raise its threshold to that
        // size and keep every smaller block in the heap from then on.
        void* volatile big = std::malloc(4 * 1024 * 1024);  // volatile: the pair is not optimized away
        std::free(big);
        size_t before = mallinfo2().hblkhd;
        void* p = std::malloc(200 * 1024);  // a 230 x 230 sprite texture
        bool ownPages = p && mallinfo2().hblkhd >= before + 200 * 1024;
        std::free(p);
        bool givenBack = mallinfo2().hblkhd <= before;
        plat::releaseFreeHeap();
        std::exit(ownPages && givenBack ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
#else
  GTEST_SKIP() << "the C library is not glibc";
#endif
}

}  // namespace
