// Every ad request of the game says it comes from a child-directed service, accepts only ads for
// general audiences and asks for non-personalised ads, whatever the consent answer: from the splash
// (app-open, interstitials, rewarded, both networks) into the cake (its banner).
#include <gtest/gtest.h>

#include "base/scene_index.h"
#include "tests/support/game_fixture.h"

namespace {

struct AnswerCase {
  const char* name;
  std::optional<adsim::ConsentAnswer> answer;  // none: consent not required here
};
const AnswerCase kAnswers[] = {{"NotRequired", std::nullopt},
                               {"Agreed", adsim::ConsentAnswer::Agree},
                               {"Refused", adsim::ConsentAnswer::Disagree}};

class AdAudience : public test::GameFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AdAudience, EveryRequestOfTheStoryIsChildDirectedForGeneralAudiencesAndNotPersonalised) {
  if (GetParam().answer) {
    adConfig.consent = adsim::ConsentMode::Required;
    adScreen().setAutoConsent(GetParam().answer);
  }
  startAt(game::scene::Splash);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 15));
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(game::scene::CakeBaking, 8));
  seconds(2);
  int requests = 0;
  for (const std::string& t : adTrace()) {
    bool request = t.rfind("load", 0) == 0 || t.rfind("bannerLoadAd", 0) == 0;
    if (!request || t.rfind("loadConsentForm", 0) == 0) continue;
    ++requests;
    EXPECT_NE(t.find("child-directed max-rating=G non-personalized"), std::string::npos) << t;
    EXPECT_EQ(t.find("not-child-directed"), std::string::npos) << t;
  }
  EXPECT_GE(requests, 6);  // app-open, three interstitials, rewarded, the secondary's two, banners
  EXPECT_EQ(adCalls("interstitialFailedToLoad"), 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(Consent, AdAudience, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
