#pragma once
// The engine: owns every scene object, runs the frame, loads scenes by build index.
//
// Frame order (one call of frame()):
//   1. pointer events queued since the last frame
//   2. component updates (a start pass for components that have not started, then the update pass)
//   3. scheduled calls and timed sequences
//   4. tweens
//   5. end-of-frame removals (destroyed objects and removed components)
//   6. a pending scene load
// Rendering (buildDrawList) comes after, called by the platform.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace eng {

class TweenManager;
class Input;
class AudioDevice;
class AudioLibrary;
class Device;
class SpriteCatalog;
struct DrawList;

using SceneBuilder = std::function<bool(Engine&)>;  // false: the scene could not be built (logged)

// A template that can be copied into the running scene (see instantiate()).
using TemplateBuilder = std::function<SceneObject*(Engine&, SceneObject* parent)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Handles resolve through the current engine (the one made last, or set here).
  static Engine* current();
  void makeCurrent();

  // --- objects
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  // The object and its children go at the end of the frame; from now on they get no updates, input,
  // tweens or scheduled calls, and lookups skip them.
  void destroy(SceneObject* object);
  SceneObject* resolve(ObjectRef ref) const {
    if (ref.index >= slots_.size()) return nullptr;  // slot 0 never holds an object
    const Slot& s = slots_[ref.index];
    return s.generation == ref.generation ? s.object.get() : nullptr;
  }
  // First object in hierarchy order that is active in the hierarchy and has the tag / name.
  SceneObject* findByTag(std::string_view tag) const;
  SceneObject* findByName(std::string_view name) const;
  void findAllByTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  // Keeps a root object (and its children) alive across scene loads.
  void keepAcrossLoads(SceneObject& root);
  const std::vector<ObjectRef>& roots() const { return roots_; }
  size_t liveObjects() const { return live_; }

  // --- templates: named builders registered by the scene loader; instantiate makes a fresh copy.
  void addTemplate(std::string name, TemplateBuilder builder);
  bool hasTemplate(std::string_view name) const;
  SceneObject* instantiate(std::string_view templateName, SceneObject* parent = nullptr);

  // --- scenes
  void addScene(int buildIndex, std::string name, SceneBuilder builder);
  // The content file of a scene (<content>/scenes/<file>.json), for preparing it ahead.
  void setSceneFile(int buildIndex, std::string file);
  // Takes effect after the current frame (or at the start of the next frame() when called between frames).
  void loadScene(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  bool loadPending() const { return pendingScene_ >= 0; }
  // Called after every scene load with the new index (the platform uses it to prepare assets).
  std::function<void(int)> onSceneLoaded;
  // A scene the game comes back to again and again (a loading screen between the others): the platform
  // keeps the pictures it draws between its visits, so that its first frames make none of them again.
  void keepPicturesBetweenVisits(int buildIndex) { keptScenes_.insert(buildIndex); }
  bool picturesKeptBetweenVisits(int buildIndex) const { return keptScenes_.count(buildIndex) > 0; }
  // Gets a scene's pictures and sounds ready ahead of entering it (the loading screen's wait), a few
  // at a time at the end of each frame so the screen keeps moving. Objects are not created. Pictures
  // the scene does not draw as it starts are got ready once it has been entered (kLaterPrepFrames on).
  void prepareScene(int buildIndex);
  static constexpr long long kLaterPrepFrames = 30;
  // Pictures are rasterized by the platform: it sets this to its renderer's preparation, which may do a
  // large picture in parts (false: call again next frame) and adds the pixels it rasterized to `pixels`.
  // `forSceneOnScreen`: for the scene entered (its later pictures), not the next one.
  std::function<bool(int sprite, float pixelWidth, float pixelHeight, bool forSceneOnScreen, double& pixels)>
      onPrepareSprite;
  // Preparation takes a few milliseconds of each frame, estimated from the work done (pixels rasterized,
  // samples synthesized), so that a headless run repeats exactly whatever else the machine is doing (the
  // default). On the wall clock (a window) frame() leaves it to the platform, which calls prepareWithin
  // with what is left of the frame's work once it has drawn and presented.
  void setPreparationByWallClock(bool on) { prepByWallClock_ = on; }
  static constexpr double kPreparationMsPerFrame = 4;
  // Prepares for at most `ms` on the wall clock (nothing while paused). A picture too large for what is
  // left is made in parts by the renderer, which says when not even a part fits (no pixels, not done).
  void prepareWithin(double ms);
  size_t preparationsPending() const { return prepQueue_.size() - prepNext_; }

  // --- frame
  void frame(double realSeconds);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  // While paused (a full-screen advertisement covers the game) frames do nothing but count; no time
  // passes for the game. Input is not delivered.
  void setPaused(bool p) { paused_ = p; }
  bool paused() const { return paused_; }
  // Extra per-frame work that runs even while paused (advertising simulations); real seconds.
  std::function<void(double)> onFrameStart;

  Scheduler& scheduler() { return *scheduler_; }
  TweenManager& tweens() { return *tweens_; }
  Input& input() { return *input_; }
  Random& random() { return random_; }
  SpriteCatalog& sprites() { return *sprites_; }
  AudioLibrary& audio() { return *audio_; }
  AudioDevice& audioDevice() { return *audioDevice_; }
  void setAudioDevice(AudioDevice* d);  // not owned; nullptr: the built-in recorder
  Device& device() { return *device_; }
  void setDevice(Device* d);  // not owned; nullptr: the built-in headless device

  // --- screen and spaces. World: y up, camera half-height 5. UI canvas: 1080 units high, origin at the
  // centre, y up. Screen: pixels, y down.
  void setScreenSize(float widthPx, float heightPx);
  Vec2 screenSize() const { return screen_; }
  float pixelsPerWorldUnit() const { return screen_.y / (2 * kCameraHalfHeight); }
  float pixelsPerUiUnit() const { return screen_.y / kCanvasHeight; }
  Vec2 screenToWorld(Vec2 px) const;
  Vec2 worldToScreen(Vec2 w) const;
  Vec2 screenToUi(Vec2 px) const;
  Vec2 uiToScreen(Vec2 u) const;
  // The screen pixel of an object's position: a UI object through its canvas, a world object through
  // the camera.
  Vec2 screenOf(const SceneObject& o) const;
  static bool onCanvas(const SceneObject& o);
  Vec2 canvasSize() const { return {kCanvasHeight * screen_.x / screen_.y, kCanvasHeight}; }
  static constexpr float kCameraHalfHeight = 5;
  static constexpr float kCanvasHeight = 1080;

  // --- pointer input from the platform (queued; delivered at the start of the next frame)
  void pointerDown(int finger, Vec2 screenPx);
  void pointerMove(int finger, Vec2 screenPx);
  void pointerUp(int finger, Vec2 screenPx);

  // --- drawing
  void buildDrawList(DrawList& out);

  // Visits every live object in hierarchy order (roots in creation order, children in order).
  void forEachObject(const std::function<void(SceneObject&)>& fn) const;

  // --- used by SceneObject and Component
  uint64_t nextSerial() { return ++serial_; }
  void componentAttached(Component& c);
  void objectActivated(SceneObject& o, bool nowActive);
  void componentEnabledChanged(Component& c);
  void markRemoved(Component& c);
  void addRoot(ObjectRef r);
  void removeRoot(ObjectRef r);
  bool building() const { return building_ > 0; }
  // True while the objects of the scene being left are destroyed.
  bool leavingScene() const { return leaving_; }

 private:
  struct Slot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 1;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  void runUpdates();
  void endOfFrame();
  void applySceneLoad();
  void destroyNow(SceneObject& o);
  void wake(SceneObject& o);
  void walk(SceneObject& o, const std::function<void(SceneObject&)>& fn) const;
  void freeSlot(ObjectRef r);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<ObjectRef> roots_;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<Component*> pendingRemove_;
  std::vector<SceneEntry> scenes_;
  std::vector<std::pair<std::string, TemplateBuilder>> templates_;
  std::map<int, std::string> sceneFiles_;
  std::string noScene_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  int building_ = 0;
  bool leaving_ = false;
  size_t live_ = 0;
  uint64_t serial_ = 0;
  bool paused_ = false;
  Time time_;
  Vec2 screen_{1280, 720};
  Random random_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SpriteCatalog> sprites_;
  std::unique_ptr<AudioLibrary> audio_;
  std::unique_ptr<AudioDevice> ownAudio_;
  std::unique_ptr<Device> ownDevice_;
  AudioDevice* audioDevice_ = nullptr;
  Device* device_ = nullptr;
  void runPreparations();
  void finishPreparations();
  struct Prep {
    int sprite;
    float w, h;
    std::string sound;
    bool later = false;  // for the scene on screen
  };
  std::vector<Prep> prepQueue_;
  std::vector<Prep> prepLater_;  // for scene prepLaterFor_, queued at frame prepLaterAt_ once it is entered
  int prepLaterFor_ = -1;
  long long prepLaterAt_ = -1;
  bool prepByWallClock_ = false;
  double lastPrepMs_ = 0;                 // what the last preparation item took
  std::set<int> keptScenes_;              // whose pictures the platform keeps between visits
  double msPerSoundSample_ = 25.0 / 1e6;  // the synthesizer's pace, on the wall clock
  long long releaseSoundsAt_ = -1;
  size_t prepNext_ = 0;
  std::vector<SceneObject*> scratch_;
  std::vector<Component*> updateList_;
};

}  // namespace eng
