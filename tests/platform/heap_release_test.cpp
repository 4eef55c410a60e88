// Freed pictures and sounds go back to the system: large blocks get pages of their own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/heap_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TEST(HeapRelease, ABlockAsLargeAsASmallTextureIsGivenBackWhenFreed) {
#if defined(__GLIBC__)
  plat::fixHeapThresholds();
  size_t before = mallinfo2().hblkhd;
  void* p = std::malloc(200 * 1024);  // a 230 x 230 sprite texture
  ASSERT_NE(p, nullptr);
  EXPECT_GE(mallinfo2().hblkhd, before + 200 * 1024);  // pages of its own
  std::free(p);
  EXPECT_LE(mallinfo2().hblkhd, before);
  plat::releaseFreeHeap();
#else
  GTEST_SKIP() << "the C library is not glibc";
#endif
}

}  // namespace
