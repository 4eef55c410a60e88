#include "platform/sdl/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "engine/content/files.h"
#include "engine/core/log.h"

namespace plat {

namespace {
constexpr size_t kMaxFonts = 6;  // distinct sizes kept open at once
constexpr int kMaxPx = 512;
constexpr long long kMaxTextPixels = 4 << 20;  // one text's texture: twice a full 1080p screen
constexpr size_t kMaxFontBytes = 32u << 20;    // far above any font the game ships

// Only a hash, so get() still compares every field. The + 1 maps alignments -1, 0 and 1 to 0, 1
// and 2.
uint64_t textKey(std::string_view text, int px, int wrap, int align, uint32_t rgb) {
  uint64_t h = std::hash<std::string_view>{}(text);
  auto mix = [&](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<uint64_t>(px));
  mix(static_cast<uint64_t>(wrap));
  mix(static_cast<uint64_t>(align + 1));
  mix(rgb);
  return h;
}
}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfReady_ = TTF_Init() == 0;  // reference counted by SDL_ttf
  if (!ttfReady_) eng::Log::error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
}

// Fonts have to be closed before TTF_Quit, which in turn only answers a TTF_Init that succeeded.
TextTextures::~TextTextures() {
  clear();
  for (auto& f : fonts_) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

void TextTextures::clear() {
  for (auto& [k, e] : entries_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  entries_.clear();
  bytes_ = 0;
  budgetReported_ = false;
}

bool TextTextures::setFontFile(const std::string& path) {
  clear();
  for (auto& f : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
  fontBytes_.clear();
  fontPath_ = path;
  fontProblem_.clear();
  fontReported_ = false;
  // A regular file of a font's size only: a link to a device or a FIFO must neither block nor fill memory.
  std::string why;
  auto data = eng::readRegularFile(path, &why, kMaxFontBytes);
  if (!data)
    fontProblem_ = "cannot read the font file " + why;
  else if (data->empty())
    fontProblem_ = "the font file " + path + " is empty";
  else
    fontBytes_.assign(data->begin(), data->end());
  return fontProblem_.empty();
}

TTF_Font* TextTextures::font(int px, uint64_t frame) {
  for (auto& f : fonts_)
    if (f.px == px) {
      f.lastUsed = frame;
      return f.font;
    }
  if (!ttfReady_) return nullptr;
  if (fontBytes_.empty()) {
    // Told at the first text drawn rather than when the window opens, so the run's error count has it.
    if (!fontReported_ && !fontProblem_.empty()) eng::Log::error("text: " + fontProblem_ + "; text is not drawn");
    fontReported_ = true;
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;  // 72 dpi: point size = pixels per em
  if (!f) {
    if (!fontReported_)
      eng::Log::error("text: cannot open the font " + fontPath_ + ": " + TTF_GetError() + "; text is not drawn");
    fontReported_ = true;
    return nullptr;
  }
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const Font& a, const Font& b) { return a.lastUsed < b.lastUsed; });
    TTF_CloseFont(oldest->font);
    fonts_.erase(oldest);
  }
  fonts_.push_back({px, f, frame});
  return f;
}

TextTextures::Text TextTextures::get(std::string_view text, int px, int wrapPx, int align, uint32_t rgb,
                                     uint64_t frame) {
  if (text.empty() || px <= 0) return {};
  px = std::min(px, kMaxPx);
  wrapPx = std::max(wrapPx, 0);
  align = std::clamp(align, -1, 1);
  rgb &= 0xFFFFFFu;
  uint64_t key = textKey(text, px, wrapPx, align, rgb);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    Entry& e = it->second;
    if (e.text == text && e.px == px && e.wrap == wrapPx && e.align == align && e.rgb == rgb) {
      e.lastUsed = frame;
      return e.tex;
    }
    // A hash collision: the newer text takes the slot.
    erase(it);
  }

  TTF_Font* f = font(px, frame);
  if (!f) return {};
  // Texts of earlier frames make room; the ones on screen now cannot, so past twice the budget a new text
  // waits (tried again each frame) rather than the screen's words growing without end.
  evict(frame);
  if (bytes_ >= 2 * byteLimit_) {
    if (!budgetReported_)
      eng::Log::error("text: the texts on screen take more than " + std::to_string(2 * byteLimit_ >> 20) +
                      " MB; more are not drawn until some go");
    budgetReported_ = true;
    return {};
  }
  std::string s(text);  // SDL_ttf wants a terminated string
  SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  SDL_Surface* surface = nullptr;
  if (tooLarge(f, s, wrapPx)) {
    size_t cut = std::min<size_t>(s.size(), 40);
    while (cut < s.size() && cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    eng::Log::error("text: \"" + s.substr(0, cut) + (cut < s.size() ? "...\"" : "\"") + " at " + std::to_string(px) +
                    " px would take more than " + std::to_string(kMaxTextPixels) + " pixels; not drawn");
  } else if (wrapPx > 0) {
    TTF_SetFontWrappedAlign(f, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                           : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), colour, static_cast<Uint32>(wrapPx));
  } else {
    surface = TTF_RenderUTF8_Blended(f, s.c_str(), colour);
  }
  Entry e{std::move(s), px, wrapPx, align, rgb, {}, frame};
  if (surface) {
    ++renders_;
    e.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.tex.w = surface->w;
    e.tex.h = surface->h;
    if (e.tex.texture) bytes_ += static_cast<size_t>(e.tex.w) * e.tex.h * 4;
    SDL_FreeSurface(surface);
    if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
  }
  // Cached even when it failed, so a bad string is not retried every frame.
  Text result = e.tex;
  entries_.emplace(key, std::move(e));
  evict(frame);
  return result;
}

// Measured before it is rendered, as SDL_ttf would lay it out: wrapped text takes at least as many lines
// as its width over the wrap width, and a line break more for every word that does not fit (a margin of
// two lines per measured line).
bool TextTextures::tooLarge(TTF_Font* f, const std::string& s, int wrapPx) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return false;  // rendering then fails and says why
  long long lines = 1 + std::count(s.begin(), s.end(), '\n');
  long long width = w;
  if (wrapPx > 0 && w > wrapPx) {
    lines += 2LL * ((w + wrapPx - 1) / wrapPx);
    width = wrapPx;
  }
  return width * lines * std::max(h, TTF_FontLineSkip(f)) > kMaxTextPixels;
}

void TextTextures::evict(uint64_t frame) {
  while (entries_.size() > limit_ || bytes_ > byteLimit_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUsed < frame && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == entries_.end()) return;
    erase(oldest);
  }
}

void TextTextures::erase(std::unordered_map<uint64_t, Entry>::iterator it) {
  if (it->second.tex.texture) {
    SDL_DestroyTexture(it->second.tex.texture);
    bytes_ -= static_cast<size_t>(it->second.tex.w) * it->second.tex.h * 4;
  }
  entries_.erase(it);
}

void TextTextures::releaseUnusedSince(uint64_t frame) {
  budgetReported_ = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (it->second.lastUsed < frame) erase(it);
    it = next;
  }
  std::erase_if(fonts_, [frame](const Font& f) {
    if (f.lastUsed >= frame) return false;
    TTF_CloseFont(f.font);
    return true;
  });
}

}  // namespace plat
