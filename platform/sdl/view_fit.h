#pragma once
// The part of the output the game is drawn on. Every scene's background is painted wide enough for the
// widest phones (21:9); a window wider still shows the game at 21:9 in its middle, with dark bars at the
// sides, instead of the backgrounds' flat ends and the props waiting beyond them.
namespace plat {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

inline constexpr int kWidestAspectW = 21, kWidestAspectH = 9;

inline ViewRect fitView(int outW, int outH) {
  if (outW <= 0 || outH <= 0) return {0, 0, outW, outH};
  long widest = static_cast<long>(outH) * kWidestAspectW / kWidestAspectH;
  if (outW <= widest) return {0, 0, outW, outH};
  int w = static_cast<int>(widest);
  return {(outW - w) / 2, 0, w, outH};
}

}  // namespace plat
