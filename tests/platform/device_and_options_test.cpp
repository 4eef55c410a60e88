/*
 * Checks SdlDevice's answers to the engine and the parsing of platform switches. The device is
 * built with links, network and haptics held back, so requests are recorded and nothing outside is
 * touched. The parser edits the argument list in place, taking out its own switches and leaving
 * the others for a later reader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_device.h"
#include "sdl_test_support.h"

namespace plat::test {
namespace {

TEST(SdlDevice, LinksAreOnlyLoggedUnlessAllowedAndSettingsApply) {
  eng::LogCapture log;
  SdlDevice::Options o;
  o.haptics = false;
  o.offline = true;
  // A folder of this run's own, with a space in its name, removed afterwards.
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("sweet prefs " + std::to_string(::getpid()))).string();
  o.prefsDir = dir;
  SdlDevice device(o);
  std::string traced;
  // The hook hears of a link even when it is not opened.
  device.onLink = [&](const std::string& url) { traced = url; };
  device.openUrl("https://example.org/privacy");
  EXPECT_TRUE(log.contains("link not opened (use --open-links): https://example.org/privacy"));
  EXPECT_EQ(traced, "https://example.org/privacy");
  ASSERT_EQ(device.links().size(), 1u);
  device.vibrate();
  device.vibrate();
  // Requests are counted even with haptics off.
  EXPECT_EQ(device.vibrations(), 2);
  EXPECT_FALSE(device.networkReachable());
  // The slash is added to the folder given, so a file name can be appended directly.
  EXPECT_EQ(device.prefsDir(), dir + "/");
  EXPECT_EQ(device.applicationId(), "com.sweetsteps.game");
  std::filesystem::remove_all(dir);
}

TEST(PlatformOptions, ParsesWhatItKnowsAndLeavesTheRest) {
  std::vector<std::string> args{
      "--seed",       "4",        "--size", "1024x768", "--headless", "--prefs-dir=/tmp/p", "--offline", "--open-links",
      "--fullscreen", "--frames", "3"};
  PlatformOptions o;
  std::string error;
  ASSERT_TRUE(parsePlatformOptions(args, o, &error)) << error;
  // Unknown switches keep their values and their order.
  EXPECT_EQ(args, (std::vector<std::string>{"--seed", "4", "--frames", "3"}));
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(o.height, 768);
  EXPECT_TRUE(o.headless && o.offline && o.openLinks && o.fullscreen);
  EXPECT_EQ(o.prefsDir, "/tmp/p");
}

TEST(PlatformOptions, BadValuesNameTheSwitch) {
  const std::vector<std::vector<std::string>> bad{
      {"--size"},           {"--size", "1280"},      {"--size", "0x720"}, {"--size", "12a0x720"},
      {"--size=99999x720"}, {"--size", "-1280x720"}, {"--prefs-dir"},     {"--prefs-dir="},
      {"--headless=yes"}};
  // Each list is copied because the parser changes the one it is given.
  for (auto args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    PlatformOptions o;
    std::string error;
    EXPECT_FALSE(parsePlatformOptions(args, o, &error));
    // rfind from position 0 tests for a prefix: "--size=99999x720" is cut at '=', so the message
    // must begin with "--size".
    EXPECT_EQ(error.rfind(args[0].substr(0, args[0].find('=')), 0), 0u) << error;
  }
}

}  // namespace
}  // namespace plat::test
