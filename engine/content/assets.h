#pragma once
// Animation clips (<content>/clips/<name>.json) and particle presets (<content>/particles/<name>.json),
// parsed once per process and shared. A bad file is reported with its path and JSON place.
//
// Clip:     {"length": 1.2, "loop": true,
//            "tracks": {"posY": [[0, 0], [0.6, 0.2], [1.2, 0]], "sprite": [[0, "cake/egg"], [0.4,
//            "cake/egg_half_left"]]}}
//           track names: posX posY posZ rotX rotY rotZ scaleX scaleY scaleZ alpha sprite; "Shell/Left:rotZ"
//           drives the descendant at that path instead of the animated object
// Particles: {"sprite": "fx/dust", "burst": 20, "rate": 0, "duration": 1, "loop": false,
//            "lifetime": [0.5, 1], "speed": [1, 2], "angle": [60, 120], "gravity": 3, "size": [0.1, 0.2],
//            "spin": [-90, 90], "spawn": [0.2, 0.1], "colors": ["#FFFFFF", [1, 0.9, 0.8, 1]],
//            "fadeOut": 0.3, "max": 200}
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/components/animator.h"
#include "engine/components/particle_system.h"

namespace eng {

class SpriteCatalog;

// Parse helpers shared by the loaders; each returns false and fills *error with "<where>: <problem>".
bool parseColor(const nlohmann::json& v, Color& out, std::string* error);
// "lo to hi" as a message says it ("0 to 600", "-0.5 to 1").
std::string rangeText(double lo, double hi);
std::shared_ptr<const AnimClip> parseClip(const nlohmann::json& j, std::string_view name, SpriteCatalog& sprites,
                                          const std::string& where, std::string* error);
std::shared_ptr<const ParticlePreset> parseParticles(const nlohmann::json& j, std::string_view name,
                                                     SpriteCatalog& sprites, const std::string& where,
                                                     std::string* error);

class AssetCache {
 public:
  static AssetCache& global();
  // nullptr (and one logged error per name) when missing or bad.
  std::shared_ptr<const AnimClip> clip(std::string_view name, SpriteCatalog& sprites);
  std::shared_ptr<const ParticlePreset> particles(std::string_view name, SpriteCatalog& sprites);
  void clear();

 private:
  std::unordered_map<std::string, std::shared_ptr<const AnimClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<const ParticlePreset>> particles_;
};

// Parses JSON text; on a syntax error fills *error with "<file>:<line>:<column>: <problem>".
// Parses a content file. Fails with "<file>:<line>:<column>: <problem>" on a syntax error, a number out
// of range, or a document nested more than kMaxJsonDepth levels deep. Never throws.
constexpr size_t kMaxJsonDepth = 200;
bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string* error);

}  // namespace eng
