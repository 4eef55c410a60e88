#pragma once
// Keyframe animation played by state name. Position tracks move the object relative to where it stood
// when the state began (so a bobbing hint can be placed anywhere); rotation, scale, alpha and sprite
// tracks set absolute values. Between keys values are linear; a sprite track switches at each key.
// A track may drive a descendant instead of the animator's own object (its `path`, slash-separated
// below the object), so one clip can animate a whole prop: an egg and its two shell halves.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {

struct AnimTrack {
  enum Prop { PosX, PosY, PosZ, RotX, RotY, RotZ, ScaleX, ScaleY, ScaleZ, Alpha, Sprite };
  Prop prop = PosX;
  std::string path;                           // empty: the animator's own object
  std::vector<std::pair<float, float>> keys;  // (time, value); a sprite value is a sprite id
};

struct AnimClip {
  std::string name;
  float length = 1;
  bool loop = false;
  // Position keys are local places instead of offsets; before its first key an object glides there from
  // wherever it stood when the state began (a dish carried from wherever the child dropped it).
  bool absolute = false;
  std::vector<AnimTrack> tracks;
};

class Animator : public Component {
 public:
  std::vector<std::pair<std::string, std::shared_ptr<const AnimClip>>> states;
  std::string defaultState;  // played when enabled, if set
  // Runs on real time, so it keeps moving while the time scale is 0 (buttons on a panel that pauses play).
  bool unscaledTime = false;

  // Starts the state from its beginning; an unknown state is logged with the object's path.
  void play(std::string_view state);
  const std::string& state() const { return state_; }
  float stateTime() const { return time_; }
  // A clip that does not loop has reached its end.
  bool finished() const;

  void onEnable() override;
  void update(float dt) override;
  // Checks, once the scene's objects exist, that every descendant a clip drives is there.
  void bindFields(FieldBinder& b) override;
  const char* typeName() const override { return "Animator"; }

 private:
  void apply();
  SceneObject* targetOf(const AnimTrack& t) const;
  void applyToChild(const AnimTrack& t, float time);
  bool applyTrack(SceneObject& o, const AnimTrack& t, float time, const Vec3& base, Vec3& pos, Vec3& rot,
                  Vec3& scl) const;
  float position(const AnimTrack& t, float time, float base) const;
  bool ownPosition_ = false;  // the clip on show moves the animator's own object
  std::string state_;
  const AnimClip* clip_ = nullptr;
  float time_ = 0;
  Vec3 basePos_{};
  // Resting places of the descendants that position tracks move, taken when the state began.
  std::vector<std::pair<ObjectRef, Vec3>> childBase_;
};

}  // namespace eng
