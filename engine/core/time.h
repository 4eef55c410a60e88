#pragma once

namespace eng {

// Frame clock. Scaled delta = real delta x time scale; time scale 0 freezes scaled time.
struct Time {
  float deltaTime = 0;          // scaled, this frame
  float unscaledDeltaTime = 0;  // real, this frame
  float timeScale = 1;
  double time = 0;      // scaled seconds since start
  double realTime = 0;  // real (frame-clock) seconds the game has run (frames under a full-screen ad do not count)
  long long frameCount = 0;
};

}  // namespace eng
