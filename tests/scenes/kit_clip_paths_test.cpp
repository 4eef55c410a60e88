// Animation clips that drive parts of a prop ("Shells/Left:rotZ"), as the egg, the bowl and the blender
// of the recipe scenes use them.
#include <gtest/gtest.h>

#include "engine/components/animator.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/assets.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_catalog.h"

namespace {

// Parses an inline clip. A rejected clip comes back as null with the reason in `error`, which is
// overwritten on each call, so one string can serve several checks. The text must be well-formed
// JSON, or the parse throws before the clip is looked at.
std::shared_ptr<const eng::AnimClip> clip(eng::Engine& e, const char* json, std::string* error = nullptr) {
  std::string why;
  auto c = eng::parseClip(nlohmann::json::parse(json), "test", e.sprites(), "test.json", &why);
  if (error) *error = why;
  return c;
}

TEST(KitClipPaths, ATrackWithAPathDrivesThatDescendantFromItsRestingPlace) {
  eng::Engine e;
  eng::SceneObject& egg = e.create("Egg");
  egg.setLocalPosition({5, 5, 0});
  eng::SceneObject& shells = e.create("Shells", &egg);
  eng::SceneObject& left = e.create("Left", &shells);
  left.setLocalPosition({-0.3f, 0.05f, 0});
  auto& shell = left.add<eng::SpriteRenderer>();
  shell.color.a = 0;
  auto& a = egg.add<eng::Animator>();
  // "Nowhere/Else" matches no descendant of the egg; its track must not disturb the others.
  a.states.push_back({"Crack", clip(e, R"({"length": 1, "tracks": {
      "Shells/Left:posX": [[0, 0], [1, -0.5]], "Shells/Left:rotZ": [[0, 0], [1, 30]],
      "Shells/Left:alpha": [[0, 0], [0.5, 1]], "Nowhere/Else:posY": [[0, 0], [1, 3]]}})")});
  a.play("Crack");
  // 60 frames of 1/60 s reach the last keys at 1 s.
  for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
  // Position keys are offsets from rest: -0.3 + -0.5 = -0.8. Y has no track and keeps 0.05.
  EXPECT_NEAR(left.localPosition().x, -0.8f, 1e-4f);
  EXPECT_NEAR(left.localPosition().y, 0.05f, 1e-6f);
  EXPECT_NEAR(left.localEuler().z, 30, 1e-3f);
  EXPECT_FLOAT_EQ(shell.color.a, 1);
  EXPECT_EQ(egg.localPosition(), (eng::Vec3{5, 5, 0}));  // the animated object itself stays
  // Playing again starts the part from its resting place.
  a.play("Crack");
  // No frame has run since play, so play itself applies the first key. An offset taken from the
  // current pose would leave -0.8 here.
  EXPECT_NEAR(left.localPosition().x, -0.3f, 1e-6f);
}

TEST(KitClipPaths, AnEmptyPathIsReportedAtItsPlace) {
  eng::Engine e;
  std::string error;
  EXPECT_EQ(clip(e, R"({"length": 1, "tracks": {":posX": [[0, 0]]}})", &error), nullptr);
  EXPECT_NE(error.find("/tracks/:posX"), std::string::npos) << error;
  // Here the path is well formed and the property after the colon is what gets refused.
  EXPECT_EQ(clip(e, R"({"length": 1, "tracks": {"Shell:wiggle": [[0, 0]]}})", &error), nullptr);
  EXPECT_NE(error.find("unknown track"), std::string::npos) << error;
}

}  // namespace
