/*
 * Turns the command line into a RunOptions and then carries those options out around the frame
 * loop. parseRunOptions runs after the other parsers have taken their switches, so anything it
 * doesn't know is an error. A Session hooks itself into the log, the trace and the app's drawing;
 * in each frame shootNext may ask for a shot, onRendered saves it, and afterFrame counts the frame
 * and decides whether to go on. The frame count and clock move only in afterFrame, so onRendered
 * adds the current frame itself. finish comes last and turns failed writes into the exit code.
 */
#include "tools/sweetsteps/run_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "platform/sdl/sdl_app.h"

namespace tools {

// The whole text must be used up: "12x" stops at the x and fails. An empty string needs its own
// test, since the parse ends at its terminator like a good one. errno is cleared first because
// strtoll sets it only on overflow. On failure out keeps its old value.
bool wholeNumber(const std::string& s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
  out = v;
  return true;
}

namespace {
bool number(const std::string& s, long long lo, long long hi, long long& out) { return wholeNumber(s, lo, hi, out); }
// Written as !(v > 0) so that NaN fails too; the upper bound also turns away infinity.
bool positive(const std::string& s, double& out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !(v > 0) || v > 1e7) return false;
  out = v;
  return true;
}
}  // namespace

const char* runOptionsHelp() {
  return "  --start-scene N      start at scene N (0-13) instead of the splash\n"
         "  --seed N             seed of the game's random numbers (windowed default: a new one each launch,\n"
         "                       written to the log and the trace; headless default: 1)\n"
         "  --frames N           stop after N frames (headless default: 600)\n"
         "  --seconds S          stop after S seconds on the frame clock\n"
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --screenshot-dir DIR --screenshot-every S   a PNG every S seconds, named by frame number\n"
         "  --screenshot-actions  with --screenshot-dir and --autoplay: also a PNG as each tap or drag begins\n"
         "  --one-scene          stop once the start scene has been left\n"
         "  --autoplay[=clumsy|=taps]  let the autoplayer play (taps: without dragging, the setting on)\n"
         "  --ads=PROFILE        simulated ad networks: fill, nofill, slow, flaky\n"
         "  --content DIR        content folder\n"
         "  --trace FILE         write a JSON-lines trace of the run\n"
         "  --trace-frames       with --trace: each frame's work (update, draw, present, in ms) as a \"frame\" line\n";
}

// On success args is emptied; on failure it is left as it was, though o may already hold the
// switches read so far. error must not be null. The returns use the comma operator: set the
// message, then give false.
bool parseRunOptions(std::vector<std::string>& args, RunOptions& o, std::string* error) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool hasInline = false;
    // Only the first '=' splits, so "--trace=a=b.json" gives the value "a=b.json".
    if (size_t eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasInline = true;
    }
    // An inline value wins, even an empty one. Otherwise the next argument is taken whatever it
    // looks like, and i moves past it so the loop doesn't read it as a switch.
    auto take = [&](std::string& out) {
      if (hasInline) return out = value, true;
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    long long n;
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--start-scene") {
      // The range message replaces the one take may have just set, so a missing number is reported
      // this way too.
      if (!take(v) || !number(v, 0, 13, n)) return *error = "--start-scene takes 0 to 13", false;
      o.startScene = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!take(v) || !number(v, 0, 1LL << 62, n)) return *error = "--seed takes a whole number", false;
      o.seed = static_cast<unsigned long long>(n);
      o.seeded = true;
    } else if (a == "--frames") {
      if (!take(v) || !number(v, 1, 100000000, n)) return *error = "--frames takes a positive number", false;
      o.frames = static_cast<int>(n);
    } else if (a == "--seconds") {
      if (!take(v) || !positive(v, o.seconds)) return *error = "--seconds takes a positive number", false;
    } else if (a == "--screenshot") {
      if (!take(o.screenshot)) return false;
    } else if (a == "--screenshot-dir") {
      if (!take(o.shotsDir)) return false;
    } else if (a == "--screenshot-every") {
      if (!take(v) || !positive(v, o.shotEvery))
        return *error = "--screenshot-every takes a positive number of seconds", false;
    } else if (a == "--screenshot-actions") {
      o.shotAtActions = true;
    } else if (a == "--one-scene") {
      o.oneScene = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
      // The mode counts only when inline: in "--autoplay taps" the second word is left over and
      // reported as unknown.
      if (hasInline) {
        if (value == "clumsy")
          o.clumsy = true;
        else if (value == "taps")
          o.taps = true;
        else
          return *error = "--autoplay takes no value, =clumsy or =taps", false;
      }
    } else if (a == "--ads") {
      if (!take(o.ads)) return false;
      if (o.ads != "fill" && o.ads != "nofill" && o.ads != "slow" && o.ads != "flaky")
        return *error = "--ads is fill, nofill, slow or flaky", false;
    } else if (a == "--content") {
      if (!take(o.contentDir)) return false;
    } else if (a == "--trace") {
      if (!take(o.trace)) return false;
    } else if (a == "--trace-frames" && !hasInline) {
      o.traceFrames = true;
    } else {
      // Keeps the argument as typed, with any "=value", for the error message.
      rest.push_back(args[i]);
    }
  }
  if (!rest.empty()) return *error = "unknown switch " + rest.front(), false;
  // Checked after the loop, so the switches may come in either order.
  if (o.shotEvery > 0 && o.shotsDir.empty()) return *error = "--screenshot-every needs --screenshot-dir", false;
  if (o.shotAtActions && o.shotsDir.empty()) return *error = "--screenshot-actions needs --screenshot-dir", false;
  // A folder alone means one shot a second; with --screenshot-actions the interval stays 0 and
  // only gestures are saved.
  if (!o.shotsDir.empty() && o.shotEvery <= 0 && !o.shotAtActions) o.shotEvery = 1;
  args.clear();
  return true;
}

// Keeps references to the engine and app, which must outlive the session, but its own copy of the
// options. A trace that can't be opened gives a warning and the run goes on.
Session::Session(eng::Engine& engine, plat::SdlApp& app, const RunOptions& options)
    : engine_(engine), app_(app), options_(options) {
  if (!options_.trace.empty() && !eng::Trace::global().open(options_.trace))
    std::fprintf(stderr, "sweetsteps: cannot write the trace %s\n", options_.trace.c_str());
  logSink_ = eng::Log::addSink([this](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) ++errors_;
    eng::Trace::global().write(
        engine_.time().frameCount, "log",
        {{"level", level == eng::LogLevel::Error ? "error" : "info"}, {"text", std::string(text)}});
  });
  if (!options_.shotsDir.empty()) {
    // With the error code this doesn't throw; a folder that couldn't be made shows up later as
    // failed shots.
    std::error_code ec;
    std::filesystem::create_directories(options_.shotsDir, ec);
  }
  // A window's back buffer is undefined once presented: shots are taken between drawing and showing.
  app_.onRendered = [this] { onRendered(); };
}

// The drawing hook and the log sink both hold this, so they must go before the object does. The
// trace closes after the sink is removed.
Session::~Session() {
  app_.onRendered = nullptr;
  eng::Log::removeSink(logSink_);
  eng::Trace::global().close();
}

// Each run of other characters becomes one dash and leading ones are dropped: "tap: Big Cake!"
// gives "tap-Big-Cake-". An empty shotLabel_ means no shot is wanted, hence the fallback word.
void Session::shootNext(const std::string& label) {
  if (!options_.shotAtActions) return;
  // Kept to letters, digits and dashes, so the name is a plain file name whatever the object is called.
  shotLabel_.clear();
  for (char c : label) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain)
      shotLabel_ += c;
    else if (!shotLabel_.empty() && shotLabel_.back() != '-')
      shotLabel_ += '-';
    // The cap keeps the whole file name within onRendered's 128-byte buffer.
    if (shotLabel_.size() >= 60) break;
  }
  if (shotLabel_.empty()) shotLabel_ = "action";
}

// One frame can give two files, one for a gesture and one for the interval.
void Session::onRendered() {
  if (options_.shotsDir.empty()) return;
  char name[128];
  if (!shotLabel_.empty()) {
    std::snprintf(name, sizeof name, "/frame_%06lld_%s.png", frame_ + 1, shotLabel_.c_str());
    shotLabel_.clear();
    if (!app_.savePng(options_.shotsDir + name)) ++failedShots_;
  }
  if (options_.shotEvery <= 0) return;
  double now = clock_ + app_.lastDelta();
  // The small tolerance absorbs rounding in the summed deltas. At 1/60 s a frame and one shot a
  // second, frames 1, 60 and 120 are saved.
  if (now + 1e-9 < nextShot_) return;
  // Stepped from the planned time, not from now, so late frames don't shift the schedule.
  nextShot_ += options_.shotEvery;
  std::snprintf(name, sizeof name, "/frame_%06lld.png", frame_ + 1);
  if (!app_.savePng(options_.shotsDir + name)) ++failedShots_;
}

// The clock moves before the trace is given its time, so the lines below carry this frame's.
// lastScene_ starts at -1, so the first frame records its scene.
bool Session::afterFrame() {
  ++frame_;
  clock_ += app_.lastDelta();
  eng::Trace::global().setTime(clock_, engine_.time().frameCount);
  if (options_.traceFrames) {
    // The frame's work as the game paced itself (the wait for the display left out): measured outside
    // the bench, from the trace.
    const plat::SdlApp::FrameTiming& t = app_.lastTiming();
    eng::Trace::global().write(engine_.time().frameCount, "frame",
                               {{"scene", engine_.activeSceneIndex()},
                                {"update_ms", t.updateMs + t.prepareMs},
                                {"draw_ms", t.drawMs + t.presentMs + t.upgradeMs},
                                {"work_ms", t.workMs()}});
  }
  if (engine_.activeSceneIndex() != lastScene_) {
    lastScene_ = engine_.activeSceneIndex();
    eng::Trace::global().write(engine_.time().frameCount, "scene",
                               {{"index", lastScene_}, {"name", engine_.activeSceneName()}});
  }
  // Either limit ends the run, whichever is reached first; a negative one is off.
  if (options_.seconds > 0 && clock_ + 1e-9 >= options_.seconds) return false;
  return options_.frames < 0 || frame_ < options_.frames;
}

// Logged errors are only reported; the exit code is 1 just for files that couldn't be written.
int Session::finish() {
  if (!options_.screenshot.empty()) {
    // Drawn afresh, as the last frame has already been presented.
    app_.render();
    if (!app_.savePng(options_.screenshot)) {
      std::fprintf(stderr, "sweetsteps: could not write %s\n", options_.screenshot.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "sweetsteps: %lld frames, scene %d (%s), %d error(s) logged\n", frame_,
               engine_.activeSceneIndex(), engine_.activeSceneName().c_str(), errors_);
  int code = 0;
  if (failedShots_ > 0) {
    std::fprintf(stderr, "sweetsteps: %d screenshot(s) could not be written to %s\n", failedShots_,
                 options_.shotsDir.c_str());
    code = 1;
  }
  // Closed here rather than left to the destructor, because the result tells whether the trace was
  // written whole.
  if (!options_.trace.empty() && !eng::Trace::global().close()) {
    std::fprintf(stderr, "sweetsteps: the trace %s could not be written whole\n", options_.trace.c_str());
    code = 1;
  }
  return code;
}

}  // namespace tools
