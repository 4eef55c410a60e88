/*
 * Owns the scene objects in numbered slots and runs the game frame by frame. A frame delivers
 * queued input, updates components, then advances the scheduler, tweens and audio; objects and
 * components marked for removal are freed after that, and a scene change is applied once they are
 * gone, so pointers collected during a pass stay valid. While a scene or template is being built,
 * building_ holds back awake() and onEnable(), and wake() then runs them over the finished tree.
 * Pictures and sounds for a coming scene go through one queue, worked off in small steps on either
 * the frame clock or the wall clock.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_library.h"
#include "engine/components/ui_rect.h"
#include "engine/content/scene_loader.h"
#include "engine/content/scene_prepare.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/texture_policy.h"
#include "engine/tween/tween_manager.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

// A reference does not know its engine, so it is looked up in the current one; with several
// engines, makeCurrent() decides which that is.
SceneObject* ObjectRef::get() const { return g_current ? g_current->resolve(*this) : nullptr; }

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(*this)),
      tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<Input>(*this)),
      sprites_(std::make_unique<SpriteCatalog>()),
      ownAudio_(std::make_unique<RecordingAudioDevice>()),
      ownDevice_(std::make_unique<HeadlessDevice>()) {
  // The engine's own devices serve until others are set. Those are held as plain pointers, so the
  // caller keeps them alive.
  audioDevice_ = ownAudio_.get();
  device_ = ownDevice_.get();
  audio_ = std::make_unique<AudioLibrary>(*this);
  slots_.reserve(1024);
  slots_.push_back({});  // index 0 is never used, so a zero ref is always empty
  makeCurrent();
}

Engine::~Engine() {
  // Tear down without running game callbacks into a half-destroyed engine.
  scheduler_->clear();
  tweens_->clear();
  for (auto& s : slots_) s.object.reset();
  // Another engine may have become current since; it then stays so.
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::current() { return g_current; }
void Engine::makeCurrent() { g_current = this; }

void Engine::setAudioDevice(AudioDevice* d) { audioDevice_ = d ? d : ownAudio_.get(); }
void Engine::setDevice(Device* d) { device_ = d ? d : ownDevice_.get(); }

// ---------------------------------------------------------------- objects

SceneObject& Engine::create(std::string name, SceneObject* parent) {
  // A freed slot is reused before the table grows. freeSlot() has already raised its generation,
  // so references to the former object do not match the new one.
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  // Taken only after the push_back above, which may move the table. The object itself is on the
  // heap, so the reference returned here survives later growth.
  Slot& s = slots_[index];
  ObjectRef ref{index, s.generation};
  s.object = std::make_unique<SceneObject>(*this, ref, std::move(name));
  ++live_;
  SceneObject& o = *s.object;
  if (parent) {
    o.parent_ = parent->ref();
    parent->children_.push_back(ref);
  } else {
    roots_.push_back(ref);
  }
  return o;
}

// Only marks the object and all below it, and stops their timers and tweens; endOfFrame() does the
// freeing. Just the top is queued, because destroyNow() takes the children along, and a second
// call finds the mark and does nothing.
void Engine::destroy(SceneObject* o) {
  if (!o || o->destroyPending_) return;
  walk(*o, [this](SceneObject& x) {
    x.destroyPending_ = true;
    scheduler_->cancelOwnedBy(x.ref(), 0);
    tweens_->killTarget(x);
  });
  pendingDestroy_.push_back(o->ref());
}

// Parent before children. The size is read again at each step, so children that fn adds are
// visited too; fn must not remove any, as that would shift the list under the index.
void Engine::walk(SceneObject& o, const std::function<void(SceneObject&)>& fn) const {
  fn(o);
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (SceneObject* c = resolve(o.children_[i])) walk(*c, fn);
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (SceneObject* r = resolve(roots_[i])) walk(*r, fn);
}

namespace {
// Depth first in list order, an object before its children. An inactive or dying object hides its
// whole subtree from the search.
SceneObject* findFirst(const Engine& e, const std::vector<ObjectRef>& list, const auto& pred) {
  for (ObjectRef r : list) {
    SceneObject* o = e.resolve(r);
    if (!o || o->destroyPending() || !o->activeSelf()) continue;
    if (pred(*o)) return o;
    if (SceneObject* f = findFirst(e, o->children(), pred)) return f;
  }
  return nullptr;
}
}  // namespace

SceneObject* Engine::findByTag(std::string_view tag) const {
  return findFirst(*this, roots_, [&](const SceneObject& o) { return o.tag() == tag; });
}

SceneObject* Engine::findByName(std::string_view name) const {
  return findFirst(*this, roots_, [&](const SceneObject& o) { return o.name() == name; });
}

void Engine::findAllByTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  // The predicate answers false even on a match, so the search runs through all active objects.
  // Matches are appended; `out` is not cleared.
  findFirst(*this, roots_, [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return false;
  });
}

void Engine::keepAcrossLoads(SceneObject& o) {
  SceneObject* root = &o;
  while (root->parent()) root = root->parent();
  // The whole tree is marked from its root, because applySceneLoad() looks at the roots alone when
  // it chooses what to destroy.
  walk(*root, [](SceneObject& x) { x.persistent_ = true; });
}

void Engine::addRoot(ObjectRef r) { roots_.push_back(r); }
void Engine::removeRoot(ObjectRef r) { roots_.erase(std::remove(roots_.begin(), roots_.end(), r), roots_.end()); }

// ---------------------------------------------------------------- lifecycle

void Engine::componentAttached(Component& c) {
  if (building_ > 0) return;  // a scene being built wakes as a whole when it is complete
  if (c.object_->activeInHierarchy() && !c.object_->destroyPending_) {
    // Set before the call, so that awake() cannot be run again from inside itself. The flags are
    // read afresh afterwards, since awake() may have disabled or removed the component.
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && !c.destroyed_ && !c.enabledCalled_) {
      c.enabledCalled_ = true;
      c.onEnable();
    }
  }
}

// Runs only what is still due, so waking a tree again repeats nothing. An object's components come
// before its children, and disabled components get awake() but not onEnable().
void Engine::wake(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.awake();
    }
    // The object is checked again because an awake() just run may have deactivated it.
    if (c.enabled_ && !c.destroyed_ && !c.enabledCalled_ && o.activeInHierarchy()) {
      c.enabledCalled_ = true;
      c.onEnable();
    }
  }
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (SceneObject* ch = resolve(o.children_[i]); ch && ch->active_ && o.activeInHierarchy()) wake(*ch);
}

void Engine::objectActivated(SceneObject& o, bool nowActive) {
  if (building_ > 0 || o.destroyPending_) return;
  if (nowActive) {
    wake(o);
    return;
  }
  // enabledCalled_ picks out the components that had onEnable(). awoken_ stays set, so a later
  // activation brings onEnable() but no second awake().
  walk(o, [](SceneObject& x) {
    for (size_t i = 0; i < x.components_.size(); ++i) {
      Component& c = *x.components_[i];
      if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
      }
    }
  });
}

void Engine::componentEnabledChanged(Component& c) {
  if (building_ > 0 || c.destroyed_) return;
  if (c.enabled_ && c.object_->activeInHierarchy()) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.awake();
    }
    if (!c.enabledCalled_ && c.enabled_) {
      c.enabledCalled_ = true;
      c.onEnable();
    }
  } else if (!c.enabled_ && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
}

// The component stays allocated until endOfFrame(), so pointers to it in updateList_ remain valid
// for the rest of the frame.
void Engine::markRemoved(Component& c) {
  c.destroyed_ = true;
  scheduler_->cancelOwnedBy(c.objectRef(), c.serial_);
  pendingRemove_.push_back(&c);
}

// ---------------------------------------------------------------- templates and scenes

void Engine::addTemplate(std::string name, TemplateBuilder builder) {
  for (auto& t : templates_)
    if (t.first == name) {
      t.second = std::move(builder);
      return;
    }
  templates_.emplace_back(std::move(name), std::move(builder));
}

bool Engine::hasTemplate(std::string_view name) const {
  for (auto& t : templates_)
    if (t.first == name) return true;
  return false;
}

SceneObject* Engine::instantiate(std::string_view name, SceneObject* parent) {
  for (auto& t : templates_) {
    if (t.first != name) continue;
    // While this is above zero, attaching components or changing active states calls nothing back;
    // wake() below does it once the tree is complete.
    ++building_;
    SceneObject* o = t.second(*this, parent);
    --building_;
    if (o && o->activeInHierarchy()) wake(*o);
    return o;
  }
  Log::error("no template named '" + std::string(name) + "'");
  return nullptr;
}

void Engine::setSceneFile(int index, std::string file) { sceneFiles_[index] = std::move(file); }

void Engine::addScene(int index, std::string name, SceneBuilder builder) {
  if (index < 0) return;
  // Indices skipped over get entries without a builder, which loadScene() refuses.
  if (scenes_.size() <= static_cast<size_t>(index)) scenes_.resize(index + 1);
  scenes_[index] = {std::move(name), std::move(builder)};
}

void Engine::loadScene(int index) {
  if (index < 0 || index >= sceneCount() || !scenes_[index].builder) {
    Log::error("scene " + std::to_string(index) + " is not in the scene table");
    return;
  }
  // Only noted here and applied by frame(); of several requests in one frame the last one wins.
  pendingScene_ = index;
}

const std::string& Engine::activeSceneName() const {
  if (activeScene_ < 0) return noScene_;
  return scenes_[activeScene_].name;
}

void Engine::applySceneLoad() {
  int index = pendingScene_;
  pendingScene_ = -1;
  // Everything that is not kept goes now, before the new scene is built.
  std::vector<ObjectRef> doomed;
  for (ObjectRef r : roots_)
    if (SceneObject* o = resolve(r); o && !o->persistent_) doomed.push_back(r);
  leaving_ = true;
  for (ObjectRef r : doomed)
    if (SceneObject* o = resolve(r)) destroy(o);
  // Frees the old objects right here, so their onDisable() and onDestroy() run before the new
  // scene's builder does.
  endOfFrame();
  leaving_ = false;
  templates_.clear();
  activeScene_ = index;
  // Kept roots stay in front, so the new scene's roots start at this index and only those are
  // woken.
  size_t firstNew = roots_.size();
  ++building_;
  bool ok = scenes_[index].builder(*this);
  --building_;
  // A failed build is only logged: whatever was made is still woken and becomes the active scene.
  if (!ok) Log::error("scene " + std::to_string(index) + " (" + scenes_[index].name + ") failed to build");
  for (size_t i = firstNew; i < roots_.size(); ++i)
    if (SceneObject* o = resolve(roots_[i]); o && o->active_) wake(*o);
  if (onSceneLoaded) onSceneLoaded(index);
  // A few frames on, the last scene's music has faded out and the new one's has started.
  audio_->sceneSwitched();
  releaseSoundsAt_ = time_.frameCount + 3;
  // The rest of its pictures once the scene's first frames are drawn (and the last scene's released).
  prepLaterAt_ = index == prepLaterFor_ ? time_.frameCount + kLaterPrepFrames : -1;
  // The pictures put aside were for a different scene than the one entered.
  if (prepLaterAt_ < 0) prepLater_.clear();
  prepLaterFor_ = -1;
}

// ---------------------------------------------------------------- frame

void Engine::frame(double realSeconds) {
  makeCurrent();
  if (onFrameStart) onFrameStart(realSeconds);
  if (paused_) {
    // Dropped, so that presses made during the pause do not all arrive on resuming. The clock and
    // the frame count stand still as well.
    input_->discardQueued();
    return;
  }
  // The first scene is entered before the updates, so that this frame already has objects; later
  // changes wait until its end.
  if (pendingScene_ >= 0 && activeScene_ < 0) applySceneLoad();
  float real = static_cast<float>(realSeconds);
  time_.unscaledDeltaTime = real;
  // With a timeScale of 0.5, a real 16 ms frame counts as 8 ms here, while the unscaled time still
  // gets 16.
  time_.deltaTime = real * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realTime += realSeconds;
  ++time_.frameCount;

  input_->deliverQueued();
  runUpdates();
  scheduler_->update(time_.deltaTime, time_.unscaledDeltaTime, time_.frameCount);
  tweens_->update(time_.deltaTime, time_.frameCount);
  audioDevice_->advance(realSeconds);
  if (time_.frameCount == releaseSoundsAt_) audio_->releaseIdleSounds();
  endOfFrame();
  if (pendingScene_ >= 0) applySceneLoad();
  if (time_.frameCount == prepLaterAt_) {
    prepQueue_.insert(prepQueue_.end(), prepLater_.begin(), prepLater_.end());
    prepLater_.clear();
  }
  if (!prepByWallClock_) runPreparations();
}

void Engine::prepareScene(int index) {
  if (index < 0 || index >= sceneCount() || !sceneFiles_.count(index)) return;
  std::string why;
  auto scene = SceneLoader::parsed(sprites_->contentRoot(), sceneFiles_[index], &why);
  if (!scene) return;
  // Pictures still waiting from an earlier call are dropped, but what is already in prepQueue_
  // stays and is made first.
  prepLater_.clear();
  prepLaterFor_ = index;
  prepLaterAt_ = -1;
  for (const AssetPrep& a : assetsOfScene(*this, *scene))
    (a.later ? prepLater_ : prepQueue_).push_back({a.sprite, a.pixelWidth, a.pixelHeight, a.sound, a.later});
}

namespace {
// Estimates for a run on the frame clock, from this machine's software rasterizer (the picture cache's
// cost model) and synthesizer.
constexpr double kMsPerSample = 25.0 / 1e6;
constexpr size_t kSoundStep = 120000;  // samples of synthesis per call (a few milliseconds)
double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

// A few milliseconds of preparation per frame, counted on the frame clock; what is left waits for the next
// frame. A large picture or a long sound is made in parts, so no single item takes a whole frame.
void Engine::runPreparations() {
  constexpr TextureBudgets kTextures;
  double spent = 0;
  while (prepNext_ < prepQueue_.size()) {
    // The next item is taken to cost what the last one did (the bands of one picture, the steps of one
    // sound are alike): one that would not fit waits for the next frame, unless nothing was done yet.
    if (spent > 0 && spent + lastPrepMs_ > kPreparationMsPerFrame) break;
    const Prep& p = prepQueue_[prepNext_];
    bool done = true;
    double before = spent;
    if (p.sprite >= 0) {
      double pixels = 0;
      if (onPrepareSprite) done = onPrepareSprite(p.sprite, p.w, p.h, p.later, pixels);
      spent += kTextures.costMs(pixels);
    } else {
      size_t work = 0;
      done = audio_->prepare(p.sound, kSoundStep, &work);
      // A full step of 120000 samples counts as 3 ms.
      spent += static_cast<double>(work) * kMsPerSample;
    }
    // An unfinished item stays at the front, and the next call goes on with it.
    if (done) ++prepNext_;
    lastPrepMs_ = spent - before;
    if (spent > kPreparationMsPerFrame) break;
  }
  finishPreparations();
}

// On the wall clock, what is left of the frame: pictures are cut by the renderer to fit it, a sound's step
// to what is left at the synthesizer's pace here (a busy machine is slower).
void Engine::prepareWithin(double ms) {
  if (paused_) return;
  auto start = std::chrono::steady_clock::now();
  while (prepNext_ < prepQueue_.size()) {
    const Prep& p = prepQueue_[prepNext_];
    double left = ms - msSince(start);
    bool done = true;
    if (p.sprite >= 0) {
      double pixels = 0;
      if (onPrepareSprite) done = onPrepareSprite(p.sprite, p.w, p.h, p.later, pixels);
      // Without this the loop would ask for the same picture again and again until the time ran
      // out.
      if (!done && pixels <= 0) break;  // not even a part of it fits in this frame
    } else {
      // At the pace of the last step (of this sound, as a rule: sounds differ much), a fifth kept back.
      constexpr size_t kLeast = kSoundStep / 32;
      if (left * 0.8 < kLeast * msPerSoundSample_) break;
      // With 5 ms left at 0.0001 ms per sample, 0.8 * 5 / 0.0001 gives a step of 40000 samples;
      // the limits are 3750 and 120000.
      size_t step = std::clamp(static_cast<size_t>(0.8 * left / msPerSoundSample_), kLeast, kSoundStep);
      size_t work = 0;
      auto t0 = std::chrono::steady_clock::now();
      done = audio_->prepare(p.sound, step, &work);
      // A shorter step says little about the pace, and one without any work would divide by zero.
      if (work >= kLeast) msPerSoundSample_ = msSince(t0) / static_cast<double>(work);
    }
    if (done) ++prepNext_;
    if (msSince(start) >= ms) break;
  }
  finishPreparations();
}

void Engine::finishPreparations() {
  // Finished items stay in the list behind prepNext_ until all are done, which spares moving the
  // rest forward each time.
  if (prepNext_ >= prepQueue_.size()) {
    prepQueue_.clear();
    prepNext_ = 0;
  }
}

void Engine::runUpdates() {
  updateList_.clear();
  // Collect first so components added during this pass start next frame.
  for (size_t i = 0; i < roots_.size(); ++i) {
    SceneObject* r = resolve(roots_[i]);
    if (!r || !r->active_ || r->destroyPending_) continue;
    scratch_.clear();
    scratch_.push_back(r);
    while (!scratch_.empty()) {
      SceneObject* o = scratch_.back();
      scratch_.pop_back();
      for (auto& c : o->components_)
        if (c->enabled_ && !c->destroyed_) updateList_.push_back(c.get());
      // Pushed in reverse, so the first child comes off the stack first: a parent, its first child
      // with all below it, then the second.
      for (size_t k = o->children_.size(); k-- > 0;) {
        SceneObject* ch = resolve(o->children_[k]);
        if (ch && ch->active_ && !ch->destroyPending_) scratch_.push_back(ch);
      }
    }
  }
  // All starts come before the first update, so an update() can rely on the listed components
  // having started. One disabled by an earlier start() is passed over and starts in a later frame.
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (!c->started_ && c->awoken_ && c->effective()) {
      c->started_ = true;
      c->start();
    }
  }
  float dt = time_.deltaTime;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (c->started_ && c->effective()) c->update(dt);
  }
}

void Engine::freeSlot(ObjectRef r) {
  if (r.index == 0 || r.index >= slots_.size()) return;
  Slot& s = slots_[r.index];
  // A stale reference, or a slot already emptied, changes nothing.
  if (s.generation != r.generation || !s.object) return;
  s.object.reset();
  ++s.generation;
  // Zero is left out when the counter wraps round.
  if (s.generation == 0) s.generation = 1;
  freeSlots_.push_back(r.index);
  --live_;
}

void Engine::destroyNow(SceneObject& o) {
  // Children first, so a parent's onDestroy still sees a consistent tree above it.
  while (!o.children_.empty()) {
    ObjectRef cr = o.children_.back();
    o.children_.pop_back();
    if (SceneObject* c = resolve(cr)) {
      // The child is cut loose before it is destroyed, so its own removal does not touch the list
      // being emptied here.
      c->parent_ = {};
      destroyNow(*c);
    }
  }
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      c.onDisable();
    }
    // Components of an object that was never active have had no awake(), and so get no onDestroy()
    // either.
    if (c.awoken_) c.onDestroy();
    c.destroyed_ = true;
  }
  // destroy() did this already, but callbacks may have started new timers or tweens since.
  scheduler_->cancelOwnedBy(o.ref(), 0);
  tweens_->killTarget(o);
  input_->forget(o.ref());
  if (SceneObject* p = o.parent()) {
    auto& ch = p->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), o.ref()), ch.end());
  } else {
    removeRoot(o.ref());
  }
  // Deletes the object, so `o` must not be used after this.
  freeSlot(o.ref());
}

void Engine::endOfFrame() {
  // By index, because a callback may remove further components; they join the end of the list and
  // are handled in the same pass.
  for (size_t i = 0; i < pendingRemove_.size(); ++i) {
    Component* c = pendingRemove_[i];
    SceneObject* o = c->object_;
    if (o->destroyPending_) continue;  // goes with its object below
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
    if (c->awoken_) c->onDestroy();
  }
  // Deleted in a second pass, so that the callbacks above can still reach other components removed
  // in this frame.
  for (Component* c : pendingRemove_) {
    SceneObject* o = c->object_;
    if (o->destroyPending_) continue;
    auto& v = o->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
  }
  pendingRemove_.clear();
  // Runs until empty, so objects destroyed by an onDestroy() go as well. A child queued on its own
  // no longer resolves once its parent has taken it along.
  while (!pendingDestroy_.empty()) {
    ObjectRef r = pendingDestroy_.back();
    pendingDestroy_.pop_back();
    if (SceneObject* o = resolve(r)) destroyNow(*o);
  }
  scheduler_->compact();
}

// ---------------------------------------------------------------- spaces and input

void Engine::setScreenSize(float w, float h) { screen_ = {w < 1 ? 1 : w, h < 1 ? 1 : h}; }

// The screen's centre is the world's origin and y turns upward: on a 1080 x 1920 screen at 100
// pixels per unit, pixel (640, 860) becomes (1, 1).
Vec2 Engine::screenToWorld(Vec2 px) const {
  float k = pixelsPerWorldUnit();
  return {(px.x - screen_.x * 0.5f) / k, -(px.y - screen_.y * 0.5f) / k};
}
Vec2 Engine::worldToScreen(Vec2 w) const {
  float k = pixelsPerWorldUnit();
  return {screen_.x * 0.5f + w.x * k, screen_.y * 0.5f - w.y * k};
}
Vec2 Engine::screenToUi(Vec2 px) const {
  float k = pixelsPerUiUnit();
  return {(px.x - screen_.x * 0.5f) / k, -(px.y - screen_.y * 0.5f) / k};
}
Vec2 Engine::uiToScreen(Vec2 u) const {
  float k = pixelsPerUiUnit();
  return {screen_.x * 0.5f + u.x * k, screen_.y * 0.5f - u.y * k};
}

// The object's own Canvas counts as well as one on any ancestor.
bool Engine::onCanvas(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->get<Canvas>()) return true;
  return false;
}

Vec2 Engine::screenOf(const SceneObject& o) const {
  Vec3 p = o.position();
  // The same position means canvas units below a Canvas and world units elsewhere, and the two
  // differ in pixels per unit.
  return onCanvas(o) ? uiToScreen({p.x, p.y}) : worldToScreen({p.x, p.y});
}

// Pointer events are only queued; the next frame() delivers them before the updates.
void Engine::pointerDown(int finger, Vec2 px) { input_->queue(Input::Phase::Down, finger, px); }
void Engine::pointerMove(int finger, Vec2 px) { input_->queue(Input::Phase::Move, finger, px); }
void Engine::pointerUp(int finger, Vec2 px) { input_->queue(Input::Phase::Up, finger, px); }

}  // namespace eng
