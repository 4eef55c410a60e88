/*
 * Sorts a command line into switches it knows, which set fields in PlatformOptions, and the rest,
 * which stays for another parser. Numbers and sizes count only if the whole text fits, and the
 * first bad switch ends the parse.
 */
#include "platform/sdl/platform_options.h"

#include <charconv>

namespace plat {

namespace {

// Comparing end with the end of the text rejects trailing characters: "720p" parses as 720 but
// stops before the "p". Empty and overflowing text fails through ec.
bool parseInt(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// "1280x720x2" fails because the second part is "720x2". w may already be written when h turns out
// bad, so use both only on true.
bool parseSize(const std::string& v, int& w, int& h) {
  size_t x = v.find_first_of("xX");
  if (x == std::string::npos) return false;
  std::string_view s(v);
  return parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w >= 32 && h >= 32 && w <= 16384 && h <= 16384;
}

}  // namespace

// args is replaced only on success. After a failure it is unchanged, but out may hold switches
// read before the bad one.
bool parsePlatformOptions(std::vector<std::string>& args, PlatformOptions& out, std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string name = a, value;
    bool inlineValue = false;
    // Splits at the first '=', so a folder name may contain another. Arguments without the leading
    // "--" stay whole.
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) return false;
      // Moves the loop index on, so the value isn't read again as an argument of its own.
      value = args[++i];
      return true;
    };
    bool flag = !inlineValue;
    if (name == "--fullscreen" && flag) {
      out.fullscreen = true;
    } else if (name == "--headless" && flag) {
      out.headless = true;
    } else if (name == "--open-links" && flag) {
      out.openLinks = true;
    } else if (name == "--offline" && flag) {
      out.offline = true;
    } else if (name == "--size") {
      if (!takeValue()) return fail("--size needs a value like 1280x720");
      if (!parseSize(value, out.width, out.height))
        return fail("--size: bad value '" + value + "' (want WxH, each 32 to 16384, like 1280x720)");
    } else if (name == "--prefs-dir") {
      if (!takeValue() || value.empty()) return fail("--prefs-dir needs a folder");
      out.prefsDir = value;
    } else if (!flag &&
               (name == "--fullscreen" || name == "--headless" || name == "--open-links" || name == "--offline")) {
      return fail(name + " takes no value");
    } else {
      // Passes on the original text, including any "=value".
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return true;
}

const char* platformOptionsHelp() {
  return "  --size WxH        window size in pixels (default 1280x720)\n"
         "  --fullscreen      fill the screen\n"
         "  --headless        no window and no audio device (software rendering in memory)\n"
         "  --prefs-dir DIR   keep stored preferences in DIR instead of the per-user folder\n"
         "  --offline         behave as if there were no network\n"
         "  --open-links      open web and store links in the desktop's browser (otherwise only logged)\n";
}

}  // namespace plat
