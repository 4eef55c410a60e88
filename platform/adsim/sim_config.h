#pragma once
// How the simulated networks behave: a profile chosen on the command line, or exact scripting in tests.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace adsim {

// fill: loads succeed after 0.3 to 1.5 s (drawn from the seed); nofill: every load fails with no fill;
// slow: loads succeed after 5 to 8 s; flaky: about half the loads fail with no fill, as the seed decides.
enum class Profile { Fill, NoFill, Slow, Flaky };
// required: the consent form must be answered (first run); not-required: the update says no consent is
// needed; stored: as if consent had been given in an earlier run.
enum class ConsentMode { Required, NotRequired, Stored };

std::optional<Profile> parseProfile(std::string_view text);          // "fill|nofill|slow|flaky"
std::optional<ConsentMode> parseConsentMode(std::string_view text);  // "required|not-required|stored"
const char* toString(Profile p);
const char* toString(ConsentMode m);

struct SimConfig {
  Profile profile = Profile::Fill;
  bool offline = false;  // every load, the consent update and the secondary start-up fail with a network error
  ConsentMode consent = ConsentMode::Required;
  uint64_t seed = 1;
  // Folder of the primary network's consent file; empty keeps the answer in memory only.
  std::filesystem::path preferenceDir;
  double initSeconds = 0.25;       // network start-up and consent round trips
  double countdownSeconds = 5;     // a full-screen ad runs this long before its close button appears
  bool secondarySupported = true;  // the secondary network's is-supported answer
  // Refuse (as an invalid request) any load that is not marked child-directed for general audiences:
  // tests turn it on, so a request that forgets it fails loudly.
  bool requireChildDirected = false;
  // Secondary placements that are rewarded (skippable); empty: any name containing "rewarded", any case.
  std::set<std::string> secondaryRewardedPlacements;
};

enum class OptionResult { NotAnAdOption, Applied, Invalid };
// Applies one of --ads=PROFILE, --offline, --consent=MODE, --ad-seed=N.
OptionResult applyCommandLineOption(SimConfig& config, std::string_view arg);

// Takes the simulation's own switches (--consent=MODE, --ad-seed=N) out of `args`, leaving the rest in
// order; `seeded` is set when --ad-seed was given. False with one line in *error on a bad value.
bool takeCommandLineOptions(std::vector<std::string>& args, SimConfig& config, bool& seeded, std::string* error);

}  // namespace adsim
