#pragma once
// Getting a scene's assets ready before it is entered: the pictures it will draw (at the pixel size
// they will be drawn, so the renderer can rasterize them ahead) and the sounds it will play (so they
// are synthesized ahead). The scene's objects are not created.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct AssetPrep {
  int sprite = -1;                        // with its pixel size, or -1 for a sound
  float pixelWidth = 0, pixelHeight = 0;  // negative where the picture is drawn mirrored that way
  std::string sound;
  // A picture the scene does not draw as it starts (of an inactive object or a template): it can wait
  // until the scene is entered, so that the loading screen does not hold it beside its own pictures.
  bool later = false;
};

// Walks a parsed scene (objects, templates and the part files they use) and lists what it needs at the
// engine's current screen size, the pictures drawn as it starts first.
std::vector<AssetPrep> assetsOfScene(Engine& engine, const nlohmann::json& scene);

}  // namespace eng
