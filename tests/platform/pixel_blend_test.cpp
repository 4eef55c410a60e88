// Our blend of a texture over the software renderer's target against SDL's own blit of the same texels,
// over every alpha and a spread of colours and target values, plain, faded and tinted, into both formats.
#include "platform/sdl/pixel_blend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sdl_test_support.h"

namespace plat::test {
namespace {

TEST(PixelBlend, BlendsEveryTexelAsSdlsBlitter) {
  // Row a: texels of alpha a; column: a colour and a target value (each channel its own).
  const int w = 64 * 64, h = 256;
  std::vector<uint32_t> texels(static_cast<size_t>(w) * h), under(texels.size());
  for (int a = 0; a < h; ++a)
    for (int i = 0; i < w; ++i) {
      uint32_t c = (i / 64) * 4 + 1, d = (i % 64) * 4 + 2;
      texels[static_cast<size_t>(a) * w + i] = uint32_t(a) << 24 | c << 16 | ((c * 7) & 255) << 8 | ((255 - c) & 255);
      under[static_cast<size_t>(a) * w + i] = ((d * 31 + 17) & 255) << 24 | d << 16 | ((d * 11) & 255) << 8 | (255 - d);
    }
  const uint32_t modulations[] = {0xFFFFFFFFu, 0xFEFFFFFFu, 0x73FFFFFFu, 0xFFCC8040u, 0x80CC8040u};
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (uint32_t m : modulations) {
      SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      SDL_Surface* texture =
          SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_TRUE(target && texture);
      for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(target->pixels) + y * target->pitch, &under[static_cast<size_t>(y) * w],
                    w * 4);
      SDL_SetSurfaceBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceAlphaMod(texture, m >> 24);
      SDL_SetSurfaceColorMod(texture, (m >> 16) & 255, (m >> 8) & 255, m & 255);
      ASSERT_EQ(SDL_BlitSurface(texture, nullptr, target, nullptr), 0);
      std::vector<uint32_t> ours = under;
      BlendStyle style;
      style.modulate = m;
      style.targetAlpha = format == SDL_PIXELFORMAT_ARGB8888;
      blendPixels(texels.data(), w, {ours.data(), w}, w, h, style);
      // A window's format keeps no alpha: only the colour counts there.
      const uint32_t kept = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0xFFFFFFu;
      int differ = 0;
      for (int y = 0; y < h; ++y) {
        const uint32_t* sdl =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        for (int x = 0; x < w; ++x) differ += ((sdl[x] ^ ours[static_cast<size_t>(y) * w + x]) & kept) != 0;
      }
      EXPECT_EQ(differ, 0) << std::hex << "modulation " << m
                           << (format == SDL_PIXELFORMAT_RGB888 ? " in a window's format" : "");
      SDL_FreeSurface(texture);
      SDL_FreeSurface(target);
    }
}

}  // namespace
}  // namespace plat::test
