/*
 * Translates the simulation's enums to and from their command-line words, and applies switches to
 * a SimConfig. applyCommandLineOption() handles one switch and tells apart a setting made, a bad
 * value and an argument that is not its own; takeCommandLineOptions() runs a whole argument list
 * through it for two of those switches.
 */
#include "platform/adsim/sim_config.h"

#include <charconv>

#include "platform/adsim/sim_types.h"

namespace adsim {

const char* toString(Network n) { return n == Network::Primary ? "primary" : "secondary"; }

const char* toString(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app-open";
  }
  return "?";
}

std::optional<Profile> parseProfile(std::string_view t) {
  if (t == "fill") return Profile::Fill;
  if (t == "nofill") return Profile::NoFill;
  if (t == "slow") return Profile::Slow;
  if (t == "flaky") return Profile::Flaky;
  return std::nullopt;
}

std::optional<ConsentMode> parseConsentMode(std::string_view t) {
  if (t == "required") return ConsentMode::Required;
  if (t == "not-required") return ConsentMode::NotRequired;
  if (t == "stored") return ConsentMode::Stored;
  return std::nullopt;
}

// These words are the ones parseProfile() accepts, so a printed profile can be read back; change
// both together.
const char* toString(Profile p) {
  switch (p) {
    case Profile::Fill:
      return "fill";
    case Profile::NoFill:
      return "nofill";
    case Profile::Slow:
      return "slow";
    case Profile::Flaky:
      return "flaky";
  }
  return "?";
}

const char* toString(ConsentMode m) {
  switch (m) {
    case ConsentMode::Required:
      return "required";
    case ConsentMode::NotRequired:
      return "not-required";
    case ConsentMode::Stored:
      return "stored";
  }
  return "?";
}

OptionResult applyCommandLineOption(SimConfig& c, std::string_view arg) {
  auto value = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (arg.substr(0, prefix.size()) != prefix) return std::nullopt;
    return arg.substr(prefix.size());
  };
  if (arg == "--offline") {
    c.offline = true;
    return OptionResult::Applied;
  }
  if (auto v = value("--ads=")) {
    auto p = parseProfile(*v);
    if (!p) return OptionResult::Invalid;
    c.profile = *p;
    return OptionResult::Applied;
  }
  if (auto v = value("--consent=")) {
    auto m = parseConsentMode(*v);
    if (!m) return OptionResult::Invalid;
    c.consent = *m;
    return OptionResult::Applied;
  }
  if (auto v = value("--ad-seed=")) {
    // from_chars takes no sign or leading space, and stops at the first non-digit, so the end
    // check refuses "12x" and the error code refuses a number too big for 64 bits. The config
    // changes only after all checks.
    uint64_t seed = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
    if (ec != std::errc() || end != v->data() + v->size() || v->empty()) return OptionResult::Invalid;
    c.seed = seed;
    return OptionResult::Applied;
  }
  return OptionResult::NotAnAdOption;
}

// On failure `args` is untouched, but switches before the bad one have already changed `config`. A
// repeated switch overrides the earlier one.
bool takeCommandLineOptions(std::vector<std::string>& args, SimConfig& config, bool& seeded, std::string* error) {
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    // Matching without the "=" catches a bare "--consent" too: it comes back as NotAnAdOption and
    // is reported here instead of staying in the list.
    bool consent = a.rfind("--consent", 0) == 0, seed = a.rfind("--ad-seed", 0) == 0;
    if (!consent && !seed) {
      rest.push_back(a);
      continue;
    }
    if (applyCommandLineOption(config, a) != OptionResult::Applied) {
      *error = consent ? "--consent=MODE is required, not-required or stored" : "--ad-seed=N takes a whole number";
      return false;
    }
    seeded = seeded || seed;
  }
  args = std::move(rest);
  return true;
}

}  // namespace adsim
