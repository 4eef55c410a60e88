#pragma once
// The gate in front of every way out of the game (rate-us, the maker's web site, the store, the
// grown-ups' page): a grown-up taps three numbers written in words ("seven, two, four") on a keypad of
// ten. A child who cannot read gets through by chance once in a thousand tries. A wrong number shakes
// the keypad and asks a new question; the third wrong answer closes the gate and opens nothing. Each
// opening asks a question other than the last one asked. While it is up the game is paused as under
// the settings panel. It is on unless a release turns it off (GameConfig::parentalGate). Every scene
// with a way out carries it ({"use": "parts/parental_gate"}).
#include <functional>
#include <string>

#include "engine/components/audio_source.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class ParentalGate : public eng::Component {
 public:
  static constexpr int kTries = 3;  // wrong answers before the gate closes

  eng::ObjectRef panel;   // the dim and the board; inactive while the gate is closed
  eng::ObjectRef keypad;  // what shakes at a wrong answer (the board)
  eng::Ref<eng::Text> question, entered;
  eng::Ref<eng::AudioSource> normalButton;

  static inline bool enabled = true;
  static void resetStatics() {
    enabled = true;
    instance_ = nullptr;
    lastAsked_ = -1;
  }

  // Runs `open` at once when the gate is off; otherwise shows the gate and runs it only when a grown-up
  // passes, and only if `owner` is still there. With no gate in the scene nothing opens.
  static void guard(eng::Component& owner, const std::string& what, std::function<void()> open);
  bool showing() const;
  // The gate of the current scene is up.
  static bool up() { return instance_ && instance_->showing(); }
  // Wrong answers given at this opening so far.
  int wrongAnswers() const { return wrong_; }
  bool shaking() const { return shakeLeft_ > 0; }

  void OnClick_GateDigit(int digit);
  void OnClick_GateClose();

  void start() override;
  void update(float dt) override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "ParentalGate"; }

 private:
  void show(eng::Component& owner, const std::string& what, std::function<void()> open);
  void ask();
  void showEntered();
  void answered(bool right);
  void startShake();
  void stopShake();
  void close(const char* outcome);

  static inline ParentalGate* instance_ = nullptr;
  // The question asked last, as a number of three digits, kept across scenes so no opening repeats it.
  static inline int lastAsked_ = -1;
  int code_[3] = {0, 0, 0};
  int typed_[3] = {0, 0, 0};
  int typedCount_ = 0;
  int wrong_ = 0;
  float shakeLeft_ = 0;
  eng::Vec3 keypadRest_;
  std::string what_;
  std::function<void()> open_;
  eng::ObjectRef owner_;
  uint64_t ownerSerial_ = 0;
};

}  // namespace game
