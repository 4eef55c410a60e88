#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"
#include "platform/sdl/heap_release.h"
#include "platform/sdl/view_fit.h"

namespace plat {

SdlApp::SdlApp(const PlatformOptions& options, eng::Engine& engine) : options_(options), engine_(engine) {
  fixHeapThresholds();
  // Phones turn the game only between the two landscape orientations.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // The mouse must not turn into touches; touches do turn into mouse events, which the router skips.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  ok_ = options_.headless ? openHeadless() : openWindow();
  if (!ok_) return;
  IMG_Init(IMG_INIT_PNG);
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, engine_.sprites());
  renderer_->setOutputFormat(surface_ ? surface_->format->format : SDL_GetWindowPixelFormat(window_));
  renderer_->setOutputSurface(surface_);  // null for a window, whose surface the renderer finds
  // Scenes about to be entered get their pictures rasterized ahead (the loading screen's wait).
  engine_.onPrepareSprite = [this](int sprite, float w, float h, bool forSceneOnScreen, double& pixels) {
    return renderer_->prepareSprite(sprite, w, h, pixels, forSceneOnScreen);
  };
  engine_.onSceneLoaded = [this](int index) { renderer_->sceneChanged(engine_.picturesKeptBetweenVisits(index)); };
  // A window's frames run on the wall clock; a headless run's on the frame clock, so that it repeats.
  engine_.setPreparationByWallClock(!options_.headless);
  renderer_->setBudgetByWallClock(!options_.headless);

  SdlDevice::Options d;
  d.openLinks = options_.openLinks;
  d.offline = options_.offline;
  d.prefsDir = options_.prefsDir;
  d.haptics = !options_.headless;
  device_ = std::make_unique<SdlDevice>(d);
  if (!options_.headless) audio_ = std::make_unique<SdlAudio>();

  sink_ = [this](PointerPhase phase, int finger, eng::Vec2 p) {
    p = {p.x - view_.x, p.y - view_.y};  // output pixels to the game's view
    switch (phase) {
      case PointerPhase::Down:
        engine_.pointerDown(finger, p);
        break;
      case PointerPhase::Move:
        engine_.pointerMove(finger, p);
        break;
      case PointerPhase::Up:
        engine_.pointerUp(finger, p);
        break;
    }
  };
  engine_.setAudioDevice(audio_.get());
  engine_.setDevice(device_.get());
  resized();
}

SdlApp::~SdlApp() {
  engine_.onPrepareSprite = nullptr;
  engine_.onSceneLoaded = nullptr;
  if (ok_) {
    engine_.setAudioDevice(nullptr);
    engine_.setDevice(nullptr);
  }
  audio_.reset();
  device_.reset();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (initialized_) SDL_QuitSubSystem(initialized_);
}

bool SdlApp::openWindow() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  // With no display SDL would fall back to an off-screen window that nobody sees and run on unseen; say
  // so instead. A driver chosen with SDL_VIDEODRIVER (such as "dummy" for measurements) is taken as asked.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    error_ =
        "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set): run with --headless, "
        "or choose a video driver with SDL_VIDEODRIVER";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot open a window: ") + SDL_GetError() + " (add --headless where there is no display)";
    return false;
  }
  initialized_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Sweet Steps", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 200);
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    error_ = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
    eng::Log::info(std::string("renderer: ") + info.name);
    // The software renderer says so when asked, yet presents at once.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
  }
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) frameSeconds_ = 1.0 / mode.refresh_rate;
  return true;
}

bool SdlApp::openHeadless() {
  // Events only (SIGINT still arrives as a quit); no video device is needed for a software renderer.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) initialized_ = SDL_INIT_EVENTS;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
  // Without a surface sdlRenderer_ stays null, so the one check below covers both failures.
  if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdlRenderer_) {
    error_ = std::string("cannot create the headless renderer: ") + SDL_GetError();
    return false;
  }
  return true;
}

eng::Vec2 SdlApp::screenSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlApp::resized() {
  eng::Vec2 s = screenSize();
  view_ = fitView(static_cast<int>(s.x), static_cast<int>(s.y));
  engine_.setScreenSize(static_cast<float>(view_.w), static_cast<float>(view_.h));
  if (renderer_) renderer_->setView(view_);
}

// win is the size in mouse coordinates and out the size in pixels; headless they are equal, so the
// router scales by 1.
bool SdlApp::pumpEvents() {
  if (!ok_) return false;
  eng::Vec2 win = screenSize(), out = win;
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    win = {static_cast<float>(w), static_cast<float>(h)};
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A swallowed event skips the whole switch, so a quit or resize taken by onEvent has no effect
    // here.
    if (onEvent && onEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // win and out are refreshed inside the loop so that pointer events later in the same
          // queue are scaled by the new size.
          resized();
          out = screenSize();
          int w = 0, h = 0;
          SDL_GetWindowSize(window_, &w, &h);
          win = {static_cast<float>(w), static_cast<float>(h)};
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          pointers_.releaseAll(sink_);  // its button or finger release may never reach us
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        renderer_->dropTextures();
        break;
      default:
        pointers_.handle(e, win, out, sink_);
    }
  }
  // quit_ is not cleared again, so later calls return false too, after still draining the queue.
  return !quit_;
}

double SdlApp::frameDelta() {
  if (options_.headless) return 1.0 / 60;
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = lastCounter_ ? static_cast<double>(now - lastCounter_) / SDL_GetPerformanceFrequency() : 1.0 / 60;
  // The counter moves on even when the result is clamped: a 2 s stall yields 0.1 s and the other
  // 1.9 s are dropped, not carried into the next frame.
  lastCounter_ = now;
  return std::clamp(dt, 0.0, 0.1);
}

void SdlApp::render() {
  if (!ok_) return;
  engine_.buildDrawList(list_);
  renderer_->render(list_);
}

void SdlApp::present() {
  if (ok_) SDL_RenderPresent(sdlRenderer_);
}

bool SdlApp::runFrame() {
  const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t t0 = SDL_GetPerformanceCounter();
  frameStart_ = t0;
  if (renderer_) renderer_->setFrameStart(t0);
  if (!pumpEvents()) return false;
  lastDelta_ = frameDelta();
  engine_.frame(lastDelta_);
  uint64_t t1 = SDL_GetPerformanceCounter();
  render();
  if (onRendered) onRendered();
  uint64_t t2 = SDL_GetPerformanceCounter();
  present();
  uint64_t t3 = SDL_GetPerformanceCounter();
  if (vsync_) frameStart_ += t3 - t2;  // waiting for the display is no work
  workAhead();
  if (!options_.headless) pace();
  uint64_t t4 = SDL_GetPerformanceCounter();
  double ahead = timing_.upgradeMs + timing_.prepareMs;
  timing_ = {static_cast<double>(t1 - t0) * msPerTick,
             static_cast<double>(t2 - t1) * msPerTick,
             static_cast<double>(t3 - t2) * msPerTick,
             timing_.upgradeMs,
             timing_.prepareMs,
             std::max(static_cast<double>(t4 - t3) * msPerTick - ahead, 0.0)};
  ++frames_;
  return true;
}

void SdlApp::workAhead() {
  timing_.upgradeMs = timing_.prepareMs = 0;
  if (!ok_ || options_.headless) return;
  const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  // Frames driven a part at a time (not by runFrame): the work is taken to begin here.
  bool own = frameStart_ == 0;
  uint64_t a = SDL_GetPerformanceCounter();
  renderer_->setFrameStart(own ? a : frameStart_);
  renderer_->rasterizeAhead();
  uint64_t b = SDL_GetPerformanceCounter();
  engine_.prepareWithin(renderer_->roomAheadMs());
  uint64_t c = SDL_GetPerformanceCounter();
  timing_.upgradeMs = static_cast<double>(b - a) * msPerTick;
  timing_.prepareMs = static_cast<double>(c - b) * msPerTick;
  if (own) renderer_->setFrameStart(0);
  frameStart_ = 0;
}

// A windowed frame lasts at least about one display refresh. Where vsync is in force presenting already
// waits that long and nothing is added; where it is not (a software renderer, a driver that ignores it)
// the loop would otherwise spin at thousands of frames a second. The browser paces frames itself.
void SdlApp::pace() {
#ifndef __EMSCRIPTEN__
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t now = SDL_GetPerformanceCounter();
  if (paceCounter_) {
    double left = 0.95 * frameSeconds_ - static_cast<double>(now - paceCounter_) / freq;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
  paceCounter_ = SDL_GetPerformanceCounter();
#endif
}

}  // namespace plat
