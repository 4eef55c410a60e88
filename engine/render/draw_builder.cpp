// Engine::buildDrawList: world sprites and particles by sorting order, then scene order; then the
// user-interface canvases by their sorting order, each in hierarchy order.
#include <algorithm>
#include <cmath>

#include "engine/components/canvas_layers.h"
#include "engine/components/particle_system.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_catalog.h"

namespace eng {

namespace {

// One drawable found in the scene walk. `seq` is its place in that walk and breaks ties between
// equal `order` values.
struct WorldItem {
  int order;
  int seq;
  Component* c;
};

// Reused across frames so a steady frame allocates nothing.
std::vector<WorldItem> g_world;
// The first half of each pair is the sort key, the second the object whose subtree is drawn for
// it.
std::vector<std::pair<long long, SceneObject*>> g_canvases;
std::vector<SceneObject*> g_stack;

// Multiplies channel by channel, alpha included, so a factor of 1 leaves a channel as it was.
Color tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Builds the four corners around the object's centre, transforms them and projects each one. A
// flip swaps the left and right ends instead of the order of the corners: with hw = 2 the sprite's
// own top-left lands at x = 2, so corners[0] still means the same point of the picture.
void quad(DrawCmd& cmd, const WorldTransform& w, float hw, float hh, bool flip, const auto& project) {
  float l = flip ? hw : -hw, r = flip ? -hw : hw;
  Vec3 c[4] = {w.apply({l, hh, 0}), w.apply({r, hh, 0}), w.apply({r, -hh, 0}), w.apply({l, -hh, 0})};
  for (int i = 0; i < 4; ++i) cmd.corners[i] = project(Vec2{c[i].x, c[i].y});
}

}  // namespace

// Works on the shared scratch vectors above, so calls must not overlap. World items are gathered
// first and sorted, since their order can cut across the hierarchy; canvases are sorted as whole
// layers and then walked directly, which is why interface commands need no sort of their own.
void Engine::buildDrawList(DrawList& out) {
  out.reset(screen_);
  g_world.clear();
  g_canvases.clear();
  int seq = 0;
  // Gather world drawables and canvases in hierarchy order.
  for (size_t ri = 0; ri < roots_.size(); ++ri) {
    SceneObject* root = resolve(roots_[ri]);
    // An inactive object or one about to be destroyed drops out with its whole subtree, while a
    // disabled component below hides only itself.
    if (!root || !root->activeSelf() || root->destroyPending()) continue;
    if (root->get<Canvas>()) continue;  // drawn with the user interface below
    g_stack.clear();
    g_stack.push_back(root);
    while (!g_stack.empty()) {
      SceneObject* o = g_stack.back();
      g_stack.pop_back();
      for (auto& c : o->components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
          g_world.push_back({s->sortingOrder, seq++, s});
        else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()))
          g_world.push_back({p->sortingOrder, seq++, p});
      }
      // Pushed last to first, so the first child is popped first and the walk visits parents
      // before children and siblings in order.
      for (size_t k = o->children().size(); k-- > 0;) {
        SceneObject* ch = resolve(o->children()[k]);
        if (ch && ch->activeSelf() && !ch->destroyPending()) g_stack.push_back(ch);
      }
    }
  }
  // No two items share a `seq`, so the result is fully determined even though std::sort is not
  // stable. Items (order 1, seq 0), (0, 1), (0, 2) come out as seq 1, 2, 0.
  std::sort(g_world.begin(), g_world.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });

  float ppu = pixelsPerWorldUnit();
  auto toScreen = [this](Vec2 w) { return worldToScreen(w); };
  for (const WorldItem& it : g_world) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(it.c)) {
      const SpriteInfo* info = sprites_->info(s->sprite);
      // A hundred sprite units make one world unit: a 200 by 50 sprite is 2 by 0.5. Without sprite
      // information the quad is one unit square.
      Vec2 size = info ? info->size * 0.01f : Vec2{1, 1};
      WorldTransform w = s->object().world();
      DrawCmd cmd;
      cmd.sprite = info && info->ok ? s->sprite : -1;
      cmd.color = s->color;
      quad(cmd, w, size.x * 0.5f, size.y * 0.5f, s->flipX, toScreen);
      // Only size and scale count here, so turning an object does not change the size its sprite
      // is rasterized at.
      cmd.pixelWidth = std::fabs(size.x * w.scale.x) * ppu;
      cmd.pixelHeight = std::fabs(size.y * w.scale.y) * ppu;
      if (cmd.color.a > 0.001f && cmd.pixelWidth > 0.01f && cmd.pixelHeight > 0.01f) out.cmds.push_back(cmd);
    } else if (auto* p = dynamic_cast<ParticleSystem*>(it.c)) {
      if (!p->preset) continue;
      const SpriteInfo* info = sprites_->info(p->preset->sprite);
      Vec2 size = info ? info->size : Vec2{100, 100};
      // Height per unit of width. A particle's `size` is its width, so size 2 with a 100 by 50
      // sprite gives a quad 2 wide and 1 high.
      float aspect = size.x > 0 ? size.y / size.x : 1;
      for (const auto& q : p->particles()) {
        DrawCmd cmd;
        cmd.sprite = info && info->ok ? p->preset->sprite : -1;
        // `fadeOut` is the share of the lifetime, counted from its end, over which alpha falls to
        // 0. With life 2 and fadeOut 0.5, age 0.5 gives 1.5 / 1, clamped to 1, and age 1.5 gives
        // 0.5 / 1 = 0.5.
        float fade =
            p->preset->fadeOut > 0 ? std::clamp((q.life - q.age) / (q.life * p->preset->fadeOut), 0.f, 1.f) : 1;
        cmd.color = q.color;
        cmd.color.a *= fade;
        float hw = q.size * 0.5f, hh = q.size * aspect * 0.5f;
        // Particles carry only a position, a size and an angle in degrees, so their corners are
        // rotated here by hand instead of going through quad.
        float cs = std::cos(q.rot * kDegToRad), sn = std::sin(q.rot * kDegToRad);
        Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
        for (int i = 0; i < 4; ++i)
          cmd.corners[i] =
              worldToScreen({q.pos.x + local[i].x * cs - local[i].y * sn, q.pos.y + local[i].x * sn + local[i].y * cs});
        cmd.pixelWidth = q.size * ppu;
        cmd.pixelHeight = q.size * aspect * ppu;
        out.cmds.push_back(cmd);
      }
    }
  }

  // User interface.
  // Keys are unique (they include the hierarchy order), so a plain sort keeps the order and allocates nothing.
  collectCanvasLayers(*this, g_canvases, g_stack);
  std::sort(g_canvases.begin(), g_canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  float ppui = pixelsPerUiUnit();
  auto uiScreen = [this](Vec2 u) { return uiToScreen(u); };
  for (auto& [key, root] : g_canvases) {
    g_stack.clear();
    g_stack.push_back(root);
    while (!g_stack.empty()) {
      SceneObject* o = g_stack.back();
      g_stack.pop_back();
      auto* rect = o->get<UiRect>();
      // Made anew for each object, so a button tints the images and texts on its own object and
      // not those of its children. Not being interactable wins over being pressed.
      Color buttonTint{};
      if (auto* b = o->get<Button>(); b && b->enabled()) {
        if (!b->interactable)
          buttonTint = b->disabledTint;
        else if (b->pressed())
          buttonTint = b->pressedTint;
      }
      for (auto& c : o->components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* img = dynamic_cast<Image*>(c.get())) {
          const SpriteInfo* info = sprites_->info(img->sprite);
          // The layout rectangle wins over the sprite's natural size, which is used here without
          // the 0.01 factor of world sprites.
          Vec2 size = rect ? rect->size : (info ? info->size : Vec2{100, 100});
          WorldTransform w = o->world();
          DrawCmd cmd;
          cmd.kind = img->solid ? DrawCmd::Kind::SolidRect : DrawCmd::Kind::Sprite;
          cmd.sprite = info && info->ok ? img->sprite : -1;
          cmd.color = tint(img->color, buttonTint);
          cmd.fill = img->fillMethod;
          cmd.fillAmount = img->fillAmount();
          quad(cmd, w, size.x * 0.5f, size.y * 0.5f, false, uiScreen);
          cmd.pixelWidth = std::fabs(size.x * w.scale.x) * ppui;
          cmd.pixelHeight = std::fabs(size.y * w.scale.y) * ppui;
          // A partly filled image at amount 0 shows nothing and is dropped; without a fill method
          // the amount is ignored.
          bool visible = cmd.color.a > 0.001f && (cmd.fill == FillMethod::None || cmd.fillAmount > 0);
          if (visible && cmd.pixelWidth > 0.01f && cmd.pixelHeight > 0.01f) out.cmds.push_back(cmd);
        } else if (auto* t = dynamic_cast<Text*>(c.get())) {
          if (t->text.empty() || t->color.a <= 0.001f) continue;
          WorldTransform w = o->world();
          float width = rect ? rect->size.x : 0;
          DrawCmd cmd;
          cmd.kind = DrawCmd::Kind::Text;
          // The command holds only a view of the characters, so they must stay alive and unchanged
          // until the list has been drawn.
          cmd.text = t->text;
          cmd.color = tint(t->color, buttonTint);
          cmd.align = static_cast<int8_t>(t->align);
          // Moves the anchor from the centre to the edge the text is aligned to: align -1 with
          // width 200 gives x = -100. Without a rectangle the width is 0 and the anchor stays at
          // the centre.
          float x = t->align == 0 ? 0 : t->align * width * 0.5f;
          Vec3 at = w.apply({x, 0, 0});
          cmd.corners[0] = uiToScreen({at.x, at.y});
          // Vertical scale sets the font height and horizontal scale the wrapping width, so uneven
          // scaling does not stretch the letters.
          cmd.textPx = t->fontSize * std::fabs(w.scale.y) * ppui;
          cmd.maxWidthPx = t->wrap ? width * std::fabs(w.scale.x) * ppui : 0;
          if (cmd.textPx >= 1) out.cmds.push_back(cmd);
        }
      }
      for (size_t k = o->children().size(); k-- > 0;) {
        SceneObject* ch = resolve(o->children()[k]);
        // A child that starts a layer of its own is left out of this walk together with everything
        // below it.
        if (ch && ch->activeSelf() && !ch->destroyPending() && !startsOwnLayer(*ch)) g_stack.push_back(ch);
      }
    }
  }
}

}  // namespace eng
