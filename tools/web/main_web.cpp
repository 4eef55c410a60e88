// The browser's entry point: the same game as tools/sweetsteps, but the browser drives the frames
// (one SdlApp::runFrame per animation frame, no loop of ours) and the page hands us its switches.
//
// The page (pre.js) turns the URL's known parameters into the same switches the desktop build takes,
// mounts the browser's persistent storage at /prefs and loads it before main() runs, and saves it again
// whenever a frame has changed a file in that folder.
#include <SDL.h>
#include <SDL_hints.h>
#include <SDL_video.h>
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "app/game.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/screen_presenter.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_app.h"
#include "kit/drag_controller.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/sweetsteps/run_options.h"
#include "tools/web/web_device.h"

namespace {

constexpr const char* kPrefsDir = "/prefs";     // IDBFS, mounted by pre.js
constexpr const char* kContentDir = "/content";  // packed with the build

// Everything lives on the heap for the life of the page: main() returns while the browser keeps
// calling frame().
struct WebGame {
  eng::Engine engine;
  std::unique_ptr<plat::SdlApp> app;
  std::unique_ptr<web::WebDevice> device;
  std::unique_ptr<adsim::AdSimulation> adSim;
  std::unique_ptr<adsim::ScreenPresenter> adScreen;
  std::unique_ptr<game::ScopedAdNetworks> adNetworks;
  std::unique_ptr<tools::Autoplayer> autoplayer;
  std::string autoplayLast;
  bool ready = false;
  bool firstFrameReported = false;
  bool paused = false;   // under the portrait cover, or hidden (pre.js says which)
  int hides = 0;         // how often the page has been hidden (pre.js counts)
  bool adsOffline = false;
  std::string prefsSignature;
};
WebGame* g_game = nullptr;

// What the preference folder holds (names, inodes, sizes, change times): a write by the game's
// preference store (temporary file, then rename) or the consent store changes it.
std::string folderSignature(const char* dir) {
  std::string sig;
  DIR* d = opendir(dir);
  if (!d) return sig;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (stat((std::string(dir) + "/" + name).c_str(), &st) != 0) continue;
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%llu:%lld:%lld.%ld", static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  static_cast<long>(st.st_mtim.tv_nsec));
    sig += name + buf;
  }
  closedir(d);
  return sig;
}

void frame() {
  WebGame& w = *g_game;
  if (!w.ready) return;
  // Under the portrait cover, in a hidden tab or behind a locked screen the game is paused, as a covered
  // app would be: no frame runs (game time and advertisement countdowns stand still), the sound is
  // suspended, and the clock restarts afterwards so the game does not jump. A hidden tab gets no frames
  // at all: the count of hidings tells the first frame back.
  bool paused = EM_ASM_INT({ return Module.sweetPaused() ? 1 : 0; }) != 0;
  int hides = EM_ASM_INT({ return Module.sweetHides(); });
  if (paused != w.paused || hides != w.hides) {
    w.paused = paused;
    w.hides = hides;
    EM_ASM({ Module.sweetQuiet($0); }, paused ? 1 : 0);
    if (!paused) w.app->restartClock();
  }
  if (paused && w.firstFrameReported) return;  // the first frame is drawn, so the page has loaded
  // With the network gone the simulated networks behave as with --offline, and come back with it.
  bool offline = !w.device->networkReachable();
  if (offline != w.adsOffline) {
    w.adsOffline = offline;
    w.adSim->setOffline(offline);
  }
  if (w.autoplayer) {
    w.autoplayer->beforeFrame();
    if (w.autoplayer->lastAction() != w.autoplayLast) {  // for the page's tests: what it is doing
      w.autoplayLast = w.autoplayer->lastAction();
      EM_ASM({ Module.sweetAutoplayLast = UTF8ToString($0); }, w.autoplayLast.c_str());
    }
  }
  w.app->runFrame();  // a browser page is never "closed" from inside: the result is not needed
  if (!w.firstFrameReported) {
    w.firstFrameReported = true;
    EM_ASM({
      performance.mark('sweet-first-frame');
      if (Module.sweetFirstFrame) Module.sweetFirstFrame();
    });
  }
  std::string sig = folderSignature(kPrefsDir);
  if (sig != w.prefsSignature) {
    w.prefsSignature = std::move(sig);
    EM_ASM({
      if (Module.sweetSavePrefs) Module.sweetSavePrefs();
    });
  }
}

void reportError(const std::string& text) {
  std::fprintf(stderr, "sweetsteps: %s\n", text.c_str());
  EM_ASM({ if (Module.sweetFatal) Module.sweetFatal(UTF8ToString($0)); }, text.c_str());
}

}  // namespace

// Hooks for the page and its tests.
extern "C" {
EMSCRIPTEN_KEEPALIVE int sweet_web_frames() { return g_game && g_game->ready ? static_cast<int>(g_game->app->frames()) : 0; }
EMSCRIPTEN_KEEPALIVE int sweet_web_scene() { return g_game && g_game->ready ? g_game->engine.activeSceneIndex() : -1; }
EMSCRIPTEN_KEEPALIVE int sweet_web_pref(const char* key) {
  auto& prefs = game::Services::get().prefs;
  return prefs && key ? prefs->getInt(key) : 0;
}
EMSCRIPTEN_KEEPALIVE int sweet_web_fingers() { return g_game && g_game->ready ? g_game->engine.input().fingersDown() : 0; }
// Where the first active object of that name is, in the page's CSS pixels from the canvas's top-left
// corner (a world object through the camera, a user-interface one through its canvas): sets
// Module.sweetLocated = {x, y} and returns 1, or returns 0 when there is no such object.
// The words of the first active object of that name that carries a text: Module.sweetText (returns 1),
// or 0. The browser tests read the parental gate's question with it, as a grown-up would.
EMSCRIPTEN_KEEPALIVE int sweet_web_text(const char* name) {
  if (!g_game || !g_game->ready || !name) return 0;
  const eng::SceneObject* o = g_game->engine.findByName(name);
  const eng::Text* t = o ? o->get<eng::Text>() : nullptr;
  if (!t) return 0;
  EM_ASM({ Module.sweetText = UTF8ToString($0); }, t->text.c_str());
  return 1;
}

EMSCRIPTEN_KEEPALIVE int sweet_web_locate(const char* name) {
  if (!g_game || !g_game->ready || !name) return 0;
  eng::Engine& e = g_game->engine;
  const eng::SceneObject* o = e.findByName(name);
  if (!o) return 0;
  bool ui = false;
  for (const eng::SceneObject* p = o; p && !ui; p = p->parent()) ui = p->get<eng::Canvas>() != nullptr;
  eng::Vec3 w = o->position();
  eng::Vec2 px = ui ? e.uiToScreen({w.x, w.y}) : e.worldToScreen({w.x, w.y});
  int cssW = 0, cssH = 0;
  SDL_GetWindowSize(g_game->app->window(), &cssW, &cssH);
  eng::Vec2 out = g_game->app->screenSize();
  float kx = out.x > 0 ? cssW / out.x : 1, ky = out.y > 0 ? cssH / out.y : 1;
  const plat::ViewRect& v = g_game->app->view();  // the game's view may sit between bars
  EM_ASM({ Module.sweetLocated = ({x: $0, y: $1}); }, (px.x + v.x) * kx, (px.y + v.y) * ky);  // () keeps the comma from the macro
  return 1;
}
}

int main(int argc, char** argv) {
  // Marks on the page's timeline (performance.getEntriesByType('mark')) for the start-up timings.
  EM_ASM({ performance.mark('sweet-main'); });
  std::vector<std::string> args(argv + 1, argv + argc);
  plat::PlatformOptions platform;
  tools::RunOptions run;
  adsim::SimConfig ads;
  bool adSeeded = false;
  std::string error;
  if (!adsim::takeCommandLineOptions(args, ads, adSeeded, &error) || !plat::parsePlatformOptions(args, platform, &error) ||
      !tools::parseRunOptions(args, run, &error)) {
    reportError(error);
    return 2;
  }
  platform.headless = false;
  platform.fullscreen = false;  // the page's canvas already fills the window
  platform.prefsDir = kPrefsDir;

  g_game = new WebGame;
  WebGame& w = *g_game;
  if (!run.seeded) run.seed = eng::freshSeed();  // each visit its own; ?seed=N replays one
  w.engine.random().reseed(run.seed);
  // The loop first: SDL sets the frame timing (vsync) when it creates the renderer, which needs a loop.
  emscripten_set_main_loop(frame, 0, false);

  // Keys go to the game only while its canvas has the focus, so the browser's own shortcuts keep working.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  // The game draws in 2D and needs no depth buffer, which SDL asks of WebGL by default: without it a
  // phone's GPU (or Chromium's software GL) keeps and clears one screen-sized buffer fewer per frame.
  // Video is started here (the app starts it again, counted) because GL attributes need it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  w.app = std::make_unique<plat::SdlApp>(platform, w.engine);
  if (!w.app->ok()) {
    reportError(w.app->error());
    emscripten_cancel_main_loop();
    return 1;
  }
  w.prefsSignature = folderSignature(kPrefsDir);  // as loaded from the browser's storage
  w.device = std::make_unique<web::WebDevice>(platform.offline);
  w.engine.setDevice(w.device.get());

  eng::Log::addSink([](eng::LogLevel level, std::string_view text) {
    if (level != eng::LogLevel::Error) return;
    std::string line(text);
    EM_ASM({ (Module.sweetErrors = Module.sweetErrors || []).push(UTF8ToString($0)); }, line.c_str());
  });

  game::GameConfig config;
  config.contentRoot = kContentDir;
  config.prefsDir = w.app->device().prefsDir();
  config.startScene = run.startScene;
  EM_ASM({ performance.mark('sweet-platform-ready'); });
  game::installGame(w.engine, config);
  EM_ASM({ performance.mark('sweet-game-installed'); });

  // The simulated ad networks, drawn on screen, ticked at the start of every frame (as on desktop). Made
  // after installGame (their sprites need the content folder), before the first frame builds scene 0.
  ads.profile = adsim::parseProfile(run.ads).value_or(adsim::Profile::Fill);
  ads.offline = !w.device->networkReachable();  // --offline, or a start without the network
  w.adsOffline = ads.offline;
  if (!adSeeded) ads.seed = run.seed;
  ads.preferenceDir = w.app->device().prefsDir();
  eng::Log::info("random seed " + std::to_string(run.seed) + " (replay with ?seed=" + std::to_string(run.seed) + ")");
  w.adSim = std::make_unique<adsim::AdSimulation>(ads);
  w.adScreen = std::make_unique<adsim::ScreenPresenter>(w.engine, *w.adSim);
  w.adNetworks = std::make_unique<game::ScopedAdNetworks>(w.adSim->primary(), w.adSim->secondary());
  w.engine.onFrameStart = [&w](double seconds) {
    w.adSim->tick(seconds);
    w.adScreen->frame(seconds);
  };
  // ?autoplay: the autoplayer plays (answering consent and closing advertisements itself); a person's
  // input still works alongside it.
  if (run.autoplay) {
    tools::Autoplayer::Options o{run.clumsy, run.seed};
    o.taps = run.taps;
    if (run.taps) kit::DragController::playByTaps = true;  // as a grown-up would have set it
    w.autoplayer = std::make_unique<tools::Autoplayer>(w.engine, w.adScreen.get(), o);
  }
  w.ready = true;
  return 0;
}
