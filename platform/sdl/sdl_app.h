#pragma once
// The platform around one engine: a landscape, resizable window (or, headless, a memory surface), its
// renderer, the audio mixer and the device services, and the translation of SDL's events.
//
// There is no loop in here: the game calls runFrame() once per frame (a desktop loop, or the browser's
// animation callback later), which pumps events, runs one engine frame and draws it.
#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_pointer.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/view_fit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {
class Engine;
}

namespace plat {

class SdlApp {
 public:
  // Opens everything and attaches it to `engine` (screen size, audio device, device services). Headless:
  // no window and no audio device (the engine keeps its recording audio device). Check ok().
  SdlApp(const PlatformOptions& options, eng::Engine& engine);
  // Detaches from the engine (which must still exist) and closes everything.
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }  // one line, when !ok()

  // One whole frame: events, engine.frame(delta), draw, present. False when the player closed the game.
  // Headless frames are a fixed 1/60 s; windowed ones measure real time (at most 0.1 s, so a stall does
  // not jump the game).
  bool runFrame();
  // The next frame's delta is a plain 1/60 s, whatever time has passed (after the game was paused).
  void restartClock() { lastCounter_ = 0; }
  // Handles queued SDL events: pointers, resizes, quit. False once a quit was asked.
  bool pumpEvents();
  // Builds the engine's draw list and draws it, without presenting (take a screenshot after this).
  void render();
  // Shows the drawn frame (windowed).
  void present();
  // Windowed, once the frame is presented: what is left of its work goes to rasterizing ahead (pictures
  // drawn from a stand-in, then the preparation of a scene to come); nothing headless, whose frames
  // prepare a fixed share on the frame clock.
  void workAhead();
  bool savePng(const std::string& path) const { return renderer_ && renderer_->savePng(path); }

  // Every SDL event goes here first; return true to keep it from the platform (keys, app lifecycle).
  std::function<bool(const SDL_Event&)> onEvent;
  // Called by runFrame after drawing and before presenting: the place for screenshots (savePng), since a
  // window's back buffer is undefined once presented.
  std::function<void()> onRendered;

  // What the last runFrame took, on the wall clock: events and the engine frame, drawing, presenting,
  // then the bands of pictures drawn from a stand-in and the preparation of a scene to come (its work);
  // and the wait that paces a window to the display after it.
  struct FrameTiming {
    double updateMs = 0, drawMs = 0, presentMs = 0, upgradeMs = 0, prepareMs = 0, waitMs = 0;
    double workMs() const { return updateMs + drawMs + presentMs + upgradeMs + prepareMs; }
  };
  const FrameTiming& lastTiming() const { return timing_; }

  // The parts below exist only when ok().
  double lastDelta() const { return lastDelta_; }
  uint64_t frames() const { return frames_; }
  eng::Vec2 screenSize() const;
  // Where in the output the game is drawn (the engine's screen); bars fill the rest.
  const ViewRect& view() const { return view_; }
  SdlRenderer& renderer() { return *renderer_; }
  SdlAudio* audio() { return audio_.get(); }  // null headless
  SdlDevice& device() { return *device_; }
  SDL_Window* window() { return window_; }
  const PlatformOptions& options() const { return options_; }

 private:
  bool openWindow();
  bool openHeadless();
  void resized();
  double frameDelta();
  void pace();

  PlatformOptions options_;
  eng::Engine& engine_;
  SDL_Window* window_ = nullptr;
  double frameSeconds_ = 1.0 / 60;  // one refresh of the window's display
  uint64_t paceCounter_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  uint32_t initialized_ = 0;  // SDL subsystems we started
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlDevice> device_;
  ViewRect view_;
  PointerRouter pointers_;
  PointerSink sink_;
  eng::DrawList list_;
  uint64_t lastCounter_ = 0;
  uint64_t frames_ = 0;
  double lastDelta_ = 0;
  FrameTiming timing_;
  bool vsync_ = false;       // presenting waits for the display: its time is not work
  uint64_t frameStart_ = 0;  // when the frame's work began (less any wait in presenting)
  bool ok_ = false;
  bool quit_ = false;
  std::string error_;
};

}  // namespace plat
