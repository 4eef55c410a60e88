#pragma once
// Text drawn with SDL_ttf, one texture per (string, pixel size, wrap width, alignment, colour); alpha is
// applied when drawing, so a fade does not render again (and an untinted copy is the fast one). Least recently used
// textures are evicted past a count or a byte limit, never one used in the current frame (past twice the byte
// limit a new text waits instead); a text whose texture would be larger than a few screens is not drawn (and
// said so). A hit allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace plat {

class TextTextures {
 public:
  explicit TextTextures(SDL_Renderer* renderer);
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // Reads the font file into memory; false if it cannot be read (logged when text is first drawn, so a
  // run counts it). Drops every cached text.
  bool setFontFile(const std::string& path);

  struct Text {
    SDL_Texture* texture = nullptr;  // null: nothing to draw (empty text, no font)
    int w = 0, h = 0;
  };
  // px: font size in pixels (em height); wrapPx 0: one line; align -1 left, 0 centre, 1 right (for the
  // lines of wrapped text).
  // rgb: 0xRRGGBB.
  Text get(std::string_view text, int px, int wrapPx, int align, uint32_t rgb, uint64_t frame);

  void setLimit(size_t entries) { limit_ = entries; }
  void setByteLimit(size_t bytes) { byteLimit_ = bytes; }
  size_t textures() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }
  // Drops the texts and font sizes not used since `frame` (a scene switch: the last scene's words).
  void releaseUnusedSince(uint64_t frame);
  int renders() const { return renders_; }
  void clear();

 private:
  struct Entry {
    std::string text;
    int px, wrap, align;
    uint32_t rgb;
    Text tex;
    uint64_t lastUsed;
  };
  struct Font {
    int px;
    TTF_Font* font;
    uint64_t lastUsed;
  };
  TTF_Font* font(int px, uint64_t frame);
  void evict(uint64_t frame);
  static bool tooLarge(TTF_Font* f, const std::string& s, int wrapPx);
  void erase(std::unordered_map<uint64_t, Entry>::iterator it);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::string fontProblem_;               // why the font could not be read
  std::vector<unsigned char> fontBytes_;  // every TTF_Font reads from this
  std::vector<Font> fonts_;
  std::unordered_map<uint64_t, Entry> entries_;
  size_t limit_ = 256;
  size_t byteLimit_ = 64u << 20;  // long texts at a large size are megabytes each
  size_t bytes_ = 0;
  int renders_ = 0;
  bool ttfReady_ = false;
  bool fontReported_ = false;
  bool budgetReported_ = false;
};

}  // namespace plat
