#pragma once
// Draws the simulated networks with the engine's own user interface and turns presses into
// AdSimulation presses. Everything sits on one canvas above every scene (kept across scene loads):
//   * banners in their slots at their sizes, a cream frame (the medium rectangle inside ui/mrec_frame)
//     with a "Test ad" label;
//   * full-screen ads: an opaque overlay with "Test advertisement", the network and format, the unit,
//     a countdown, and the ui/ad_close button once the ad may be closed (at once for rewarded ads,
//     which then lose their reward);
//   * the consent form, over everything (it is modal): a dimmed screen, ui/consent_board, "Agree" and
//     "Disagree" on two big buttons.
// Presses on any of these never reach the game (the engine's input interceptor takes them). While a
// full-screen ad is up the engine is paused; frame() then delivers the presses itself.
//
// Sizes: 1 dp = screen height / 360 (a landscape phone is about 360 dp high), that is 3 canvas units.
//
// Call frame() once per engine frame from Engine::onFrameStart, after AdSimulation::tick(). The engine
// must outlive the presenter.
#include <map>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "platform/adsim/ad_presenter.h"
#include "platform/adsim/ad_simulation.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace adsim {

class ScreenPresenter final : public AdPresenter {
 public:
  static constexpr float kDpPerScreenHeight = 360;
  static constexpr int kCanvasOrder = 10000;  // above every scene canvas (the engine keeps orders below 21475)

  ScreenPresenter(eng::Engine& engine, AdSimulation& sim);  // attaches itself and takes the input hook
  ~ScreenPresenter() override;

  // Presses waiting while paused, countdown text, layout for the current screen, the engine's pause.
  void frame(double realSeconds);

  // Unattended runs: close each full-screen ad when its countdown ends (a rewarded one as watched), and
  // answer the consent form after it has been up for `afterSeconds` of real time.
  void setAutoClose(bool on) { autoClose_ = on; }
  void setAutoConsent(std::optional<ConsentAnswer> answer, double afterSeconds = 2) {
    autoConsent_ = answer;
    autoConsentAfter_ = afterSeconds;
  }

  struct Rect {
    eng::Vec2 centre;  // canvas units, origin at the centre, y up
    eng::Vec2 size;
    bool contains(eng::Vec2 p) const;
  };
  float uiPerDp() const;
  // The slot a banner of this size and position takes on the current screen.
  Rect bannerSlot(const adnet::AdSize& size, adnet::AdPosition position) const;
  // Where a person would tap (screen pixels), when that button is on screen.
  std::optional<eng::Vec2> closeButton() const;
  std::optional<eng::Vec2> consentButton(ConsentAnswer answer) const;
  bool fullScreenUp() const { return fullScreen_.has_value(); }
  bool consentUp() const { return consentForm_.has_value(); }
  int drawnBanners() const;

  void showFullScreen(const FullScreenPresentation& ad) override;
  void countdownEnded(int id) override;
  void hideFullScreen(int id) override;
  void showConsentForm(int formId) override;
  void hideConsentForm(int formId) override;
  void placeBanner(const BannerPresentation& banner) override;
  void showBanner(int id) override;
  void hideBanner(int id) override;
  void removeBanner(int id) override;

 private:
  enum class Target { None, Close, AdBody, Agree, Disagree };
  struct Banner {
    BannerPresentation slot;
    eng::ObjectRef object;
    bool drawn = false;
  };
  static constexpr int kFingers = 10;

  void build();
  void layout();
  bool intercept(int phase, int finger, eng::Vec2 px);
  Target targetAt(eng::Vec2 ui) const;
  void activate(Target t);
  void updateCountdown();
  eng::SceneObject* get(eng::ObjectRef r) const;
  Rect closeRect() const;
  Rect consentButtonRect(ConsentAnswer answer) const;

  eng::Engine& engine_;
  AdSimulation& sim_;
  eng::ObjectRef root_, bannersRoot_, consentRoot_, fullRoot_;
  eng::ObjectRef dim_, overlayBg_, closeButton_, countdown_, title_, subtitle_, unit_;
  std::map<int, Banner> banners_;
  std::optional<FullScreenPresentation> fullScreen_;
  bool countdownOver_ = false;
  std::optional<int> consentForm_;
  double consentUpFor_ = 0;
  bool autoClose_ = false;
  std::optional<ConsentAnswer> autoConsent_;
  double autoConsentAfter_ = 2;
  Target pressed_[kFingers] = {};
  bool captured_[kFingers] = {};
};

}  // namespace adsim
