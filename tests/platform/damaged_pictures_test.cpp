// Pictures and fonts that crashed, hung or ate the memory: drawn as far as they can be (or not at all),
// with one message naming the file, and the renderer goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/render/svg_check.h"
#include "platform/sdl/svg_view.h"
#include "platform/sdl/text_textures.h"
#include "sdl_test_support.h"

namespace plat::test {
namespace {

std::string redSquare(const std::string& rootExtra, const std::string& viewBox = "0 0 100 100",
                      const std::string& fill = "#ff0000", const std::string& defs = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootExtra + " viewBox=\"" + viewBox + "\"><defs>" + defs +
         "</defs><path d=\"M0 0H100V100H0Z\" fill=\"" + fill + "\"/></svg>";
}

std::string redGradient(const std::string& kind, const std::string& attributes) {
  return "<" + kind + " id=\"g\" " + attributes +
         "><stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#ff0000\"/></" + kind + ">";
}

TEST(DamagedPictures, HostileRootsAndGradientsAreMendedOrRefused) {
  struct Case {
    const char* what;
    std::string svg;
    const char* message;  // in the one error logged; null: none
    bool drawn;           // red where it stands (else the placeholder)
  };
  const std::string digits(50000, '7'), zeros(3000, '0');
  const Case cases[] = {
      // The root's attributes once went through regular expressions that recursed once per character.
      {"a width of fifty thousand digits", redSquare("width=\"" + digits + "\""), "start tag is longer than", false},
      {"a long preserveAspectRatio", redSquare("preserveAspectRatio=\"" + digits + "\""), "start tag is longer than",
       false},
      {"a viewBox led by many zeros", redSquare("", zeros + "0 0 100 100"), nullptr, true},
      {"an attribute with a '>' in quotes", redSquare("data-note=\"a > b\""), nullptr, true},
      // Gradients whose numbers overflow the rasterizer's floats crashed it.
      {"a radius beyond the float range",
       redSquare("", "0 0 100 100", "url(#g)", redGradient("radialGradient", "r=\"1e39\"")), "gradient number", true},
      {"a radius near the double limit",
       redSquare("", "0 0 100 100", "url(#g)", redGradient("radialGradient", "r=\"1e308\" cx=\"-1e308\"")),
       "2 gradient numbers", true},
      {"coordinates whose difference overflows",
       redSquare("", "0 0 100 100", "url(#g)",
                 redGradient("linearGradient", "gradientUnits=\"userSpaceOnUse\" x1=\"3e38\" x2=\"-3e38\"")),
       "gradient numbers", true},
      {"a transform beyond the float range",
       redSquare("", "0 0 100 100", "url(#g)", redGradient("linearGradient", "gradientTransform=\"scale(1e39)\"")),
       "gradient number", true},
      {"a percentage beyond the float range",
       redSquare("", "0 0 100 100", "url(#g)", redGradient("linearGradient", "x2=\"1e39%\"")), "gradient number", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoftwareTarget t(120, 120);
    eng::LogCapture log;
    std::string name = "p" + std::to_string(n++);
    int id = t.sprite(name, c.svg);
    auto list = listOf(120, 120);
    list.cmds.push_back(spriteCmd(id, 20, 20, 100, 100));
    PixelImage img = t.draw(list);
    EXPECT_EQ(isRed(img.at(60, 60)), c.drawn);
    EXPECT_EQ(log.count(eng::LogLevel::Error), c.message ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(log.contains(c.message) && log.contains(name + ".svg"));
    }
  }
}

// What the fuzzer found in the mending itself: it must end, stay small, and need no second mending.
TEST(DamagedPictures, MendingEndsAndHoldsOnHostileText) {
  std::string dashes;
  for (int i = 0; i < 300; ++i) dashes += "<path stroke-dasharray=\"0.0001\" d=\"M0 0H1\"/>";
  struct Case {
    const char* what;
    std::string svg;
    bool refused;
    size_t problems;
  };
  const Case cases[] = {
      {"more mends than are worth making", "<svg viewBox=\"0 0 100 100\">" + dashes + "</svg>", true, 1},
      // Its stop runs on into another gradient: doubling it once made a new gradient to mend, for ever.
      {"a stop that swallows a gradient",
       "<svg viewBox=\"0 0 100 100\"><linearGradient id=\"a\"><stop offset=\"0\" <linearGradient "
       "id=\"b\"/></linearGradient></svg>",
       false, 0},
      {"a colour that reads like a number",
       redSquare("", "0 0 100 100", "#1e3939", redGradient("linearGradient", "x2=\"#-1e308\"")), false, 0},
      {"a huge number with letters after it",
       redSquare("", "0 0 100 100", "url(#g)", redGradient("linearGradient", "x2=\"1e308E8 -1e400.5\"")), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SvgCheck once = eng::checkSvg(c.svg, 100);
    EXPECT_EQ(once.refused, c.refused);
    EXPECT_EQ(once.problems.size(), c.problems);
    EXPECT_LE(once.mended.size(), c.svg.size() + 64);
    if (!once.mended.empty()) {
      EXPECT_TRUE(eng::checkSvg(once.mended, 100).problems.empty());
    }
  }
}

TEST(DamagedPictures, TheViewIsSetOnLongRootsWithoutRegularExpressions) {
  // Just under the start tag's bound, with every attribute the view replaces written long.
  std::string pad(900, ' ');
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::string(900, '1') + "\"" + pad +
                    "height = '7' viewBox=\"" + std::string(900, '0') + "5 6 100 100\" preserveAspectRatio=\"" +
                    std::string(900, 'x') + "\" data-width=\"keep\"><rect/></svg>";
  EXPECT_EQ(svgViewOrigin(svg).x, 5);
  EXPECT_EQ(svgViewOrigin(svg).y, 6);
  std::string out = svgWithView(svg, 1, 2, 3, 4, 30, 40);
  EXPECT_EQ(out,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" data-width=\"keep\" width=\"30\" height=\"40\" viewBox=\"1 2 3 "
            "4\" preserveAspectRatio=\"none\"><rect/></svg>");
  EXPECT_EQ(svgWithView("<svg width=\"" + std::string(50000, '9') + "\"><rect/></svg>", 0, 0, 1, 1, 1, 1), "");
}

TEST(DamagedPictures, AFontThatCannotBeReadIsToldOnceWhenTextIsFirstDrawn) {
  TempDir dir;
  dir.write("empty.ttf", "");
  dir.write("garbage.ttf", "not a font at all");
  std::filesystem::create_directories(dir.path / "folder.ttf");
  ASSERT_EQ(::mkfifo((dir.path / "fifo.ttf").c_str(), 0600), 0);  // no writer: opening it as a file blocks
  const std::pair<const char*, const char*> cases[] = {
      {"missing.ttf", "cannot read the font"}, {"empty.ttf", "is empty"},
      {"garbage.ttf", "cannot open the font"}, {"folder.ttf", "a folder"},
      {"fifo.ttf", "not a regular file"},
  };
  SoftwareTarget t(64, 64);
  for (auto [file, problem] : cases) {
    SCOPED_TRACE(file);
    TextTextures texts(t.sdl);
    eng::LogCapture log;
    std::string path = (dir.path / file).string();
    texts.setFontFile(path);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);  // told when text is drawn, inside the run's count
    for (uint64_t frame = 1; frame <= 3; ++frame) EXPECT_EQ(texts.get("Bake!", 40, 0, 0, 0, frame).texture, nullptr);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(problem) && log.contains(path)) << (log.lines.empty() ? "" : log.lines[0].text);
  }
}

TEST(DamagedPictures, TextTexturesAreBoundedInBytesAndInSize) {
  SoftwareTarget t(64, 64);
  TextTextures texts(t.sdl);
  ASSERT_TRUE(texts.setFontFile(SWEET_FONT_FILE));
  texts.setByteLimit(2u << 20);
  // Long texts at a large size, a new one each frame: the cache keeps to its bytes, not a count.
  for (uint64_t frame = 1; frame <= 40; ++frame) {
    std::string line = "Text number " + std::to_string(frame) + " is long enough to be wide";
    ASSERT_NE(texts.get(line, 120, 0, 0, 0, frame).texture, nullptr);
    EXPECT_LE(texts.bytes(), (2u << 20) + static_cast<size_t>(texts.get(line, 120, 0, 0, 0, frame).w) * 120 * 4 * 2);
  }
  // As many all on screen at once: those past twice the budget wait, and it is said once.
  eng::LogCapture log;
  int waiting = 0;
  for (int i = 0; i < 40; ++i) {
    std::string line = "All at once, text number " + std::to_string(i) + " is long enough to be wide";
    waiting += texts.get(line, 120, 0, 0, 0, 100).texture == nullptr;
    EXPECT_LE(texts.bytes(), (4u << 20) + (1u << 20));
  }
  EXPECT_GT(waiting, 0);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  texts.releaseUnusedSince(100);
  log.lines.clear();
  // One text no screen could show: refused before it is rendered, and said so once.
  std::string huge(2000, 'W');
  for (uint64_t frame = 101; frame <= 103; ++frame) EXPECT_EQ(texts.get(huge, 512, 1920, 0, 0, frame).texture, nullptr);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(log.contains("not drawn"));
  EXPECT_NE(texts.get("Bake!", 512, 1920, 0, 0, 104).texture, nullptr);
}

}  // namespace
}  // namespace plat::test
