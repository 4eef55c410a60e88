#pragma once
// Shared by the platform tests: SDL's dummy drivers (no display or sound card needed), a temporary content
// folder, and a software renderer on a memory surface.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/sprite_catalog.h"
#include "platform/sdl/sdl_renderer.h"

namespace plat::test {

// Runs before main, so before any SDL call.
inline const bool kDummyDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

// A fresh folder removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    static int n = 0;
    path = std::filesystem::temp_directory_path() /
           ("sweet_platform_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  void write(const std::string& rel, const std::string& text) const {
    auto p = path / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
};

// A square drawn as a path, so it is rasterized (a lone full-size rect is drawn as a plain fill).
inline std::string squareSvg(const char* fill) {
  return std::string(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><path d=\"M0 0H100V100H0Z\" fill=\"") +
         fill + "\"/></svg>";
}

// A software renderer drawing into a w x h memory surface (a window's format, if given), with a catalog
// rooted in a temporary folder.
struct SoftwareTarget {
  TempDir dir;
  eng::SpriteCatalog catalog;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;

  explicit SoftwareTarget(int w = 100, int h = 100, uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
    catalog.setContentRoot(dir.path.string());
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<SdlRenderer>(sdl, catalog);
    renderer->setOutputFormat(format);
    renderer->setOutputSurface(surface);
  }
  ~SoftwareTarget() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  int sprite(const std::string& name, const std::string& svg) {
    dir.write("sprites/" + name + ".svg", svg);
    return catalog.id(name);
  }
  PixelImage draw(const eng::DrawList& list) {
    renderer->render(list);
    PixelImage img;
    renderer->readPixels(img);
    return img;
  }
};

inline eng::DrawList listOf(float w, float h) {
  eng::DrawList l;
  l.reset({w, h});
  l.clear = {1, 1, 1, 1};
  return l;
}

// An upright quad from (x0, y0) to (x1, y1).
inline eng::DrawCmd spriteCmd(int sprite, float x0, float y0, float x1, float y1) {
  eng::DrawCmd c;
  c.kind = eng::DrawCmd::Kind::Sprite;
  c.sprite = sprite;
  c.corners[0] = {x0, y0};
  c.corners[1] = {x1, y0};
  c.corners[2] = {x1, y1};
  c.corners[3] = {x0, y1};
  c.pixelWidth = x1 - x0;
  c.pixelHeight = y1 - y0;
  return c;
}

inline int red(uint32_t p) { return (p >> 16) & 255; }
inline int green(uint32_t p) { return (p >> 8) & 255; }
inline int blue(uint32_t p) { return p & 255; }
inline bool isRed(uint32_t p) { return red(p) > 200 && green(p) < 60 && blue(p) < 60; }
inline bool isWhite(uint32_t p) { return red(p) > 240 && green(p) > 240 && blue(p) > 240; }

}  // namespace plat::test
