#pragma once
// What is left of a rectangle of output pixels once the opaque rectangles drawn over it later are taken
// away: the renderer copies only those parts of a picture that stays hidden under an opaque one (a
// backdrop under a tray), since the pixels under an opaque copy do not change what it draws.
#include <SDL_rect.h>

#include <algorithm>

namespace plat {

// At most kMax parts; past that, the parts found so far stand (drawing more than needed is only slower).
struct UncoveredParts {
  static constexpr int kMax = 16;
  SDL_Rect part[kMax];
  int count = 0;
};

// `r` less every rectangle of `covers` (count of them).
inline void uncoveredParts(const SDL_Rect& r, const SDL_Rect* covers, int count, UncoveredParts& out) {
  out.count = 0;
  if (r.w <= 0 || r.h <= 0) return;
  out.part[out.count++] = r;
  for (int c = 0; c < count; ++c) {
    const SDL_Rect& o = covers[c];
    UncoveredParts next;
    bool full = false;
    for (int i = 0; i < out.count && !full; ++i) {
      const SDL_Rect& p = out.part[i];
      int x0 = std::max(p.x, o.x), y0 = std::max(p.y, o.y);
      int x1 = std::min(p.x + p.w, o.x + o.w), y1 = std::min(p.y + p.h, o.y + o.h);
      if (x0 >= x1 || y0 >= y1) {
        next.part[next.count++] = p;
        full = next.count == UncoveredParts::kMax;
        continue;
      }
      // Above, below, then left and right of the covered band.
      SDL_Rect pieces[4] = {{p.x, p.y, p.w, y0 - p.y},
                            {p.x, y1, p.w, p.y + p.h - y1},
                            {p.x, y0, x0 - p.x, y1 - y0},
                            {x1, y0, p.x + p.w - x1, y1 - y0}};
      for (const SDL_Rect& q : pieces) {
        if (q.w <= 0 || q.h <= 0) continue;
        if (next.count == UncoveredParts::kMax) {
          full = true;
          break;
        }
        next.part[next.count++] = q;
      }
    }
    if (full) return;  // too many parts: keep the last whole set
    out = next;
    if (out.count == 0) return;
  }
}

}  // namespace plat
