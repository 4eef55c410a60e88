/*
 * Draws the simulated ads and the consent form as scene objects under one root, and turns touches
 * on them into presses for the simulation. The constructor builds the layers hidden, hooks the
 * engine's input and then attaches to the simulation, whose calls switch layers and banners on and
 * off. Once a frame, frame() handles input held back by the pause, refreshes the countdown and
 * layout, and sets the pause again. A touch goes from intercept() through targetAt() and
 * activate() to the simulation, which may call straight back into a hide method, so the optional
 * ids must be checked again after any press.
 */
#include "platform/adsim/screen_presenter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite_catalog.h"

namespace adsim {

namespace {

const eng::Color kInk{0.353f, 0.227f, 0.227f, 1};  // #5A3A3A
const eng::Color kCream{1.0f, 0.957f, 0.878f, 1};  // #FFF4E0
const eng::Color kQuiet{0.78f, 0.74f, 0.74f, 1};
const eng::Color kLemon{1.0f, 0.886f, 0.478f, 1};  // #FFE27A

// The consent board's layout, from its picture (1200 x 760, face 7 units above the box centre).
constexpr float kBoardW = 1200, kBoardH = 760;
// Offsets are measured down from the board's top edge and turned into heights about its centre:
// 380 - 108 = 272 for the title, 5 for the body and -225 for the buttons.
constexpr float kBoardTitleY = kBoardH / 2 - 108;
constexpr float kBoardBodyY = kBoardH / 2 - 375;
constexpr float kBoardButtonsY = kBoardH / 2 - 605;
constexpr float kButtonW = 360, kButtonH = 130, kButtonX = 230;
// The inset runs from the screen's corner to the button's centre, so a 100-unit button keeps 40
// units clear of each edge. The slack widens only the touch area, not the picture.
constexpr float kCloseSize = 100, kCloseInset = 90, kCloseSlack = 20;

const char* countdownPrefix(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return "Reward in ";
    default:
      return "Close in ";
  }
}

}  // namespace

// Rectangles are held as centre and full size, and their edges count as inside.
bool ScreenPresenter::Rect::contains(eng::Vec2 p) const {
  return std::fabs(p.x - centre.x) <= size.x * 0.5f && std::fabs(p.y - centre.y) <= size.y * 0.5f;
}

// The objects are built before the simulation is attached, since its calls look them up. The
// interceptor captures this object, so the destructor has to clear it.
ScreenPresenter::ScreenPresenter(eng::Engine& engine, AdSimulation& sim) : engine_(engine), sim_(sim) {
  build();
  engine_.input().interceptor = [this](eng::Input::Phase p, int finger, eng::Vec2 px) {
    return intercept(static_cast<int>(p), finger, px);
  };
  sim_.setPresenter(this);
}

// Detaches from the simulation and the input first, so neither can call in while the objects are
// going. Both the engine and the simulation must outlive the presenter.
ScreenPresenter::~ScreenPresenter() {
  sim_.setPresenter(nullptr);
  engine_.input().interceptor = nullptr;
  if (eng::SceneObject* r = get(root_)) engine_.destroy(r);
}

// Gives null once the object has gone, so code that runs after build() tests the result before
// using it.
eng::SceneObject* ScreenPresenter::get(eng::ObjectRef r) const { return engine_.resolve(r); }

float ScreenPresenter::uiPerDp() const { return eng::Engine::kCanvasHeight / kDpPerScreenHeight; }

// ------------------------------------------------------------------ building

namespace {

// Positions are relative to the parent's centre, with y upwards.
eng::SceneObject& node(eng::Engine& e, const char* name, eng::SceneObject* parent, eng::Vec2 size, eng::Vec2 pos = {}) {
  eng::SceneObject& o = e.create(name, parent);
  o.add<eng::UiRect>().size = size;
  o.setLocalPosition({pos.x, pos.y, 0});
  return o;
}

// `blocks` makes the picture a raycast target. Just the two full-canvas backdrops ask for it; the
// buttons are found by targetAt() from their rectangles instead.
eng::Image& picture(eng::Engine& e, eng::SceneObject& o, const char* sprite, bool blocks = false) {
  auto& img = o.add<eng::Image>();
  img.sprite = e.sprites().id(sprite);
  img.raycastTarget = blocks;
  return img;
}

eng::Text& words(eng::SceneObject& o, std::string text, float size, eng::Color color) {
  auto& t = o.add<eng::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  return t;
}

}  // namespace

void ScreenPresenter::build() {
  eng::Vec2 canvas = engine_.canvasSize();
  eng::SceneObject& root = engine_.create("AdScreen");
  root.add<eng::Canvas>().sortingOrder = kCanvasOrder;
  root.add<eng::UiRect>().size = canvas;
  // Scene loads would otherwise remove the layers while the simulation is still showing an ad on
  // them.
  engine_.keepAcrossLoads(root);
  root_ = root.ref();

  bannersRoot_ = node(engine_, "Banners", &root, canvas).ref();

  // Full-screen ad.
  eng::SceneObject& full = node(engine_, "FullScreenAd", &root, canvas);
  fullRoot_ = full.ref();
  eng::SceneObject& bg = node(engine_, "Background", &full, canvas);
  picture(engine_, bg, "ui/ad_overlay_bg", true);
  overlayBg_ = bg.ref();
  title_ = node(engine_, "Title", &full, {1600, 140}, {0, 150}).ref();
  words(*get(title_), "Test advertisement", 120, kCream);
  subtitle_ = node(engine_, "Subtitle", &full, {1600, 90}, {0, 10}).ref();
  words(*get(subtitle_), "", 64, kLemon);
  unit_ = node(engine_, "Unit", &full, {1600, 60}, {0, -80}).ref();
  words(*get(unit_), "", 40, kQuiet);
  countdown_ = node(engine_, "Countdown", &full, {1600, 90}, {0, -230}).ref();
  words(*get(countdown_), "", 60, kCream);
  // Created at the centre; layout() moves it to its corner, as that depends on the canvas width.
  eng::SceneObject& close = node(engine_, "Close", &full, {kCloseSize, kCloseSize});
  picture(engine_, close, "ui/ad_close");
  closeButton_ = close.ref();
  full.setActive(false);
  // Consent form, last so that it is drawn over everything: it is modal, and the network opens no
  // full-screen ad while it is up.
  eng::SceneObject& consent = node(engine_, "ConsentForm", &root, canvas);
  consentRoot_ = consent.ref();
  eng::SceneObject& dim = node(engine_, "Dim", &consent, canvas);
  picture(engine_, dim, "ui/dim", true);
  dim_ = dim.ref();
  // The board sits at the canvas centre, so positions on it are also canvas positions.
  // consentButtonRect() relies on this: moving the board would part the drawn buttons from their
  // touch areas.
  eng::SceneObject& board = node(engine_, "Board", &consent, {kBoardW, kBoardH});
  picture(engine_, board, "ui/consent_board");
  words(node(engine_, "Title", &board, {990, 100}, {0, kBoardTitleY}), "Ads and your privacy", 64, kCream);
  auto& body = words(node(engine_, "Body", &board, {1000, 300}, {0, kBoardBodyY}),
                     "This game shows test advertisements from a simulated ad network. May the network use "
                     "information on this device for its ads? Your answer is kept; you can change it later.",
                     44, kInk);
  body.wrap = true;
  eng::SceneObject& agree = node(engine_, "Agree", &board, {kButtonW, kButtonH}, {-kButtonX, kBoardButtonsY});
  picture(engine_, agree, "ui/btn_agree");
  words(node(engine_, "Word", &agree, {320, 80}, {0, 7}), "Agree", 58, kCream);
  eng::SceneObject& disagree = node(engine_, "Disagree", &board, {kButtonW, kButtonH}, {kButtonX, kBoardButtonsY});
  picture(engine_, disagree, "ui/btn_disagree");
  words(node(engine_, "Word", &disagree, {320, 80}, {0, 7}), "Disagree", 58, kCream);
  consent.setActive(false);

  layout();
}

// Returns the banner's centre and size in canvas units, with the origin mid-screen. Each edge
// position is moved in by half the banner's size: on a canvas 2000 wide, a banner 576 wide at the
// left has its centre at -1000 + 288 = -712.
ScreenPresenter::Rect ScreenPresenter::bannerSlot(const adnet::AdSize& size, adnet::AdPosition position) const {
  eng::Vec2 canvas = engine_.canvasSize();
  float k = uiPerDp();
  eng::Vec2 s{size.fullWidth ? canvas.x : size.widthDp * k, size.heightDp * k};
  float left = -canvas.x / 2 + s.x / 2, right = canvas.x / 2 - s.x / 2;
  float top = canvas.y / 2 - s.y / 2, bottom = -canvas.y / 2 + s.y / 2;
  eng::Vec2 c{0, 0};
  switch (position) {
    case adnet::AdPosition::Top:
      c = {0, top};
      break;
    case adnet::AdPosition::Bottom:
      c = {0, bottom};
      break;
    case adnet::AdPosition::TopLeft:
      c = {left, top};
      break;
    case adnet::AdPosition::TopRight:
      c = {right, top};
      break;
    case adnet::AdPosition::BottomLeft:
      c = {left, bottom};
      break;
    case adnet::AdPosition::BottomRight:
      c = {right, bottom};
      break;
    case adnet::AdPosition::Center:
      c = {0, 0};
      break;
  }
  // A medium rectangle is drawn inside a border that reaches past it (620 x 520 round 540 x 450, 1 unit
  // low): at the top or bottom edge the whole border stays on screen.
  if (size.kind == adnet::AdSize::Kind::MediumRectangle) {
    // For an ad 450 high the border reaches 36 units below it and 34 above, the 1-unit drop making
    // the difference.
    float below = s.y * (35.0f / 450) + s.y / 450, above = s.y * (35.0f / 450) - s.y / 450;
    // A bottom slot is raised by `below` and a top slot lowered by `above`; a centred one stays
    // put. If the canvas were too low for both limits, the upper one would win.
    c.y = std::min(std::max(c.y, -canvas.y / 2 + s.y / 2 + below), canvas.y / 2 - s.y / 2 - above);
  }
  return {c, s};
}

ScreenPresenter::Rect ScreenPresenter::closeRect() const {
  eng::Vec2 canvas = engine_.canvasSize();
  return {{canvas.x / 2 - kCloseInset, canvas.y / 2 - kCloseInset}, {kCloseSize, kCloseSize}};
}

ScreenPresenter::Rect ScreenPresenter::consentButtonRect(ConsentAnswer answer) const {
  float x = answer == ConsentAnswer::Agree ? -kButtonX : kButtonX;
  return {{x, kBoardButtonsY}, {kButtonW, kButtonH}};
}

// Follows the screen's aspect: full-screen layers span the canvas, banners keep to their edges.
void ScreenPresenter::layout() {
  eng::Vec2 canvas = engine_.canvasSize();
  for (eng::ObjectRef r : {root_, bannersRoot_, consentRoot_, fullRoot_, dim_, overlayBg_})
    if (eng::SceneObject* o = get(r))
      if (auto* rect = o->get<eng::UiRect>()) rect->size = canvas;
  if (eng::SceneObject* c = get(closeButton_)) {
    Rect r = closeRect();
    c->setLocalPosition({r.centre.x, r.centre.y, 0});
  }
  // Slots are worked out again from the stored size and position. The unit scale comes from the
  // fixed canvas height, so only a full-width banner changes size; the others at most move.
  for (auto& [id, b] : banners_)
    if (eng::SceneObject* o = get(b.object)) {
      Rect r = bannerSlot(b.slot.size, b.slot.position);
      o->setLocalPosition({r.centre.x, r.centre.y, 0});
      if (auto* rect = o->get<eng::UiRect>()) rect->size = r.size;
      if (eng::SceneObject* frame = o->findChild("Frame"))
        if (auto* rect = frame->get<eng::UiRect>()) rect->size = r.size;
    }
}

// ------------------------------------------------------------------ per frame

void ScreenPresenter::frame(double realSeconds) {
  // While paused the engine drops its input: the overlay's presses are handled here instead, and presses
  // made while the game was covered never reach it.
  if (engine_.paused()) {
    if (fullScreen_ || consentForm_)
      engine_.input().deliverQueued();
    else
      engine_.input().discardQueued();
  }
  if (consentForm_) {
    consentUpFor_ += realSeconds;
    // An automatic answer waits until the form has been up long enough: with a delay of 2 seconds
    // and frames of 0.5, it goes out on the fourth frame. The call may hide the form at once, so
    // consentForm_ is not used after it.
    if (autoConsent_ && consentUpFor_ >= autoConsentAfter_) sim_.answerConsent(*consentForm_, *autoConsent_);
  }
  updateCountdown();
  layout();
  // Comes last, so that a press or answer handled earlier in this frame already counts and the
  // game resumes without waiting another frame.
  engine_.setPaused(sim_.fullScreenShowing());
}

void ScreenPresenter::updateCountdown() {
  if (!fullScreen_) return;
  eng::SceneObject* o = get(countdown_);
  if (!o) return;
  auto* text = o->get<eng::Text>();
  double left = sim_.secondsLeft(fullScreen_->id);
  // Rounds up, so 4.2 seconds left reads "5" and the count does not reach 0 early. The tiny
  // subtraction keeps a value a hair above 3 from reading "4".
  if (!countdownOver_ && left > 0)
    text->text = countdownPrefix(fullScreen_->format) + std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
  else
    text->text = fullScreen_->format == AdFormat::Rewarded ? "Reward earned" : "";
  // The button is there during the countdown only for ads that may be closed early; targetAt()
  // reads this same active state, so a hidden button cannot be pressed.
  if (eng::SceneObject* c = get(closeButton_)) c->setActive(countdownOver_ || fullScreen_->closableDuringCountdown);
}

// ------------------------------------------------------------------ input

ScreenPresenter::Target ScreenPresenter::targetAt(eng::Vec2 ui) const {
  // The consent form is tested first because it lies on top. A touch beside its buttons gives None
  // and does not fall through to an ad beneath.
  if (consentForm_) {
    if (consentButtonRect(ConsentAnswer::Agree).contains(ui)) return Target::Agree;
    if (consentButtonRect(ConsentAnswer::Disagree).contains(ui)) return Target::Disagree;
    return Target::None;
  }
  if (fullScreen_) {
    Rect close = closeRect();
    // Adds 20 units on every side, making a 140 x 140 touch area round the 100-unit picture.
    close.size = close.size + eng::Vec2{kCloseSlack * 2, kCloseSlack * 2};
    eng::SceneObject* c = get(closeButton_);
    if (c && c->activeSelf() && close.contains(ui)) return Target::Close;
    // Everything outside a visible close button is the ad itself, including the corner while the
    // button is still hidden.
    return Target::AdBody;
  }
  return Target::None;
}

// The simulation decides whether a press counts, and its refusal is ignored here. Each id is
// passed by value, so the call may clear the optional it came from.
void ScreenPresenter::activate(Target t) {
  switch (t) {
    case Target::Close:
      if (fullScreen_) sim_.pressClose(fullScreen_->id);
      break;
    case Target::AdBody:
      if (fullScreen_) sim_.pressAd(fullScreen_->id);
      break;
    case Target::Agree:
      if (consentForm_) sim_.answerConsent(*consentForm_, ConsentAnswer::Agree);
      break;
    case Target::Disagree:
      if (consentForm_) sim_.answerConsent(*consentForm_, ConsentAnswer::Disagree);
      break;
    case Target::None:
      break;
  }
}

// Returns true to keep a touch from the game. The finger number is checked first because it
// indexes the per-finger arrays.
bool ScreenPresenter::intercept(int phaseValue, int finger, eng::Vec2 px) {
  if (finger < 0 || finger >= kFingers) return false;
  auto phase = static_cast<eng::Input::Phase>(phaseValue);
  eng::Vec2 ui = engine_.screenToUi(px);
  if (fullScreen_ || consentForm_) {
    // A covering layer takes every press; a tap is a press and release on the same button.
    if (phase == eng::Input::Phase::Down) {
      pressed_[finger] = targetAt(ui);
      captured_[finger] = true;
    } else if (phase == eng::Input::Phase::Up) {
      // The finger's state is cleared before activate(), which may change the layers on screen.
      Target t = pressed_[finger];
      pressed_[finger] = Target::None;
      captured_[finger] = false;
      // The target is looked up again at release, so sliding off a button cancels it. A finger
      // that went down on the game before the layer appeared has no target, and its release does
      // nothing.
      if (t != Target::None && t == targetAt(ui)) activate(t);
    }
    return true;
  }
  if (phase == eng::Input::Phase::Down) {
    // A touch that starts on a drawn banner is taken from the game but not reported to the
    // simulation; the assignment both marks the finger and returns true.
    for (auto& [id, b] : banners_)
      if (b.drawn && bannerSlot(b.slot.size, b.slot.position).contains(ui)) return captured_[finger] = true;
    return false;
  }
  // The rest of a press that began on an ad stays with the ad.
  if (!captured_[finger]) return false;
  // The release is taken too, so the game does not see the end of a press whose start it never
  // got.
  if (phase == eng::Input::Phase::Up) {
    captured_[finger] = false;
    pressed_[finger] = Target::None;
  }
  return true;
}

// Gives the button's screen position only while a press there would reach it: not while it is
// hidden, nor under the consent form.
std::optional<eng::Vec2> ScreenPresenter::closeButton() const {
  eng::SceneObject* c = get(closeButton_);
  if (!fullScreen_ || consentForm_ || !c || !c->activeSelf()) return std::nullopt;
  return engine_.uiToScreen(closeRect().centre);
}

std::optional<eng::Vec2> ScreenPresenter::consentButton(ConsentAnswer answer) const {
  if (!consentForm_) return std::nullopt;
  return engine_.uiToScreen(consentButtonRect(answer).centre);
}

int ScreenPresenter::drawnBanners() const {
  int n = 0;
  for (auto& [id, b] : banners_) n += b.drawn;
  return n;
}

// ------------------------------------------------------------------ AdPresenter

void ScreenPresenter::showFullScreen(const FullScreenPresentation& ad) {
  fullScreen_ = ad;
  // An ad without a countdown starts as finished, so its close button shows at once.
  countdownOver_ = ad.countdownSeconds <= 0;
  if (eng::SceneObject* o = get(subtitle_)) o->get<eng::Text>()->text = ad.subtitle;
  if (eng::SceneObject* o = get(unit_)) o->get<eng::Text>()->text = ad.unitId;
  if (eng::SceneObject* o = get(title_)) o->get<eng::Text>()->text = ad.title;
  // Fills in the text and close button before the layer is switched on, so nothing of the previous
  // ad shows.
  updateCountdown();
  if (eng::SceneObject* o = get(fullRoot_)) o->setActive(true);
}

void ScreenPresenter::countdownEnded(int id) {
  // A call for an ad other than the one on screen is ignored, so it cannot unlock or close the
  // current one.
  if (!fullScreen_ || fullScreen_->id != id) return;
  countdownOver_ = true;
  updateCountdown();
  // Stays last: the press may lead straight to hideFullScreen(), which empties fullScreen_.
  if (autoClose_) sim_.pressClose(id);
}

void ScreenPresenter::hideFullScreen(int id) {
  if (!fullScreen_ || fullScreen_->id != id) return;
  fullScreen_.reset();
  if (eng::SceneObject* o = get(fullRoot_)) o->setActive(false);
}

void ScreenPresenter::showConsentForm(int formId) {
  consentForm_ = formId;
  // Restarts the wait for an automatic answer, so each form gets the full delay.
  consentUpFor_ = 0;
  if (eng::SceneObject* o = get(consentRoot_)) o->setActive(true);
}

void ScreenPresenter::hideConsentForm(int formId) {
  if (!consentForm_ || *consentForm_ != formId) return;
  consentForm_.reset();
  if (eng::SceneObject* o = get(consentRoot_)) o->setActive(false);
}

// Builds the banner's objects once and leaves them inactive, which reserves the slot until
// showBanner() is called.
void ScreenPresenter::placeBanner(const BannerPresentation& banner) {
  Rect r = bannerSlot(banner.size, banner.position);
  eng::SceneObject* parent = get(bannersRoot_);
  if (!parent) return;
  eng::SceneObject& o = node(engine_, "Banner", parent, r.size, r.centre);
  bool mrec = banner.size.kind == adnet::AdSize::Kind::MediumRectangle;
  eng::SceneObject& frame = node(engine_, "Frame", &o, r.size);
  picture(engine_, frame, "ui/banner_frame");
  if (mrec) {
    // The frame's opening is the ad's shape at 540 x 450 of its 620 x 520, 1 unit above its centre.
    float sx = r.size.x / 540, sy = r.size.y / 450;
    // Scales the border with the ad: at 540 x 450 both factors are 1 and it is drawn at 620 x 520,
    // 1 unit low.
    eng::SceneObject& border = node(engine_, "Border", &o, {620 * sx, 520 * sy}, {0, -1 * sy});
    picture(engine_, border, "ui/mrec_frame");
  }
  // A banner 90 units high gets a label of 36; one 450 high would get 180 and is held to 84.
  float labelSize = std::min(r.size.y * 0.4f, 84.0f);
  words(node(engine_, "Label", &o, {r.size.x, labelSize * 1.4f}, {0, mrec ? 40.0f : r.size.y * 0.1f}), banner.label,
        labelSize, kInk);
  // A full-width size has no width of its own in units, so it is named in words, as in "full width
  // x 50".
  std::string dims = banner.size.fullWidth
                         ? "full width x " + std::to_string(banner.size.heightDp)
                         : std::to_string(banner.size.widthDp) + " x " + std::to_string(banner.size.heightDp);
  words(node(engine_, "Unit", &o, {r.size.x, 40}, {0, mrec ? -60.0f : -r.size.y * 0.3f}), dims + "  " + banner.unitId,
        mrec ? 34.0f : r.size.y * 0.18f, kInk);
  o.setActive(false);
  banners_[banner.id] = Banner{banner, o.ref(), false};
}

void ScreenPresenter::showBanner(int id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  // intercept() goes by this flag and not by the object, so it has to change together with the
  // object's active state.
  it->second.drawn = true;
  if (eng::SceneObject* o = get(it->second.object)) o->setActive(true);
}

void ScreenPresenter::hideBanner(int id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  it->second.drawn = false;
  if (eng::SceneObject* o = get(it->second.object)) o->setActive(false);
}

void ScreenPresenter::removeBanner(int id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  // The object is destroyed before the entry is erased, since the entry holds the reference to it.
  if (eng::SceneObject* o = get(it->second.object)) engine_.destroy(o);
  banners_.erase(it);
}

}  // namespace adsim
