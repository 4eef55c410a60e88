// Consent: the update, the form, and the answer kept in the network's own file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/log.h"
#include "sim_rig.h"

using namespace adsimtest;
using adnet::ConsentStatus;

namespace {

struct ConsentRig {
  explicit ConsentRig(const std::filesystem::path& dir, adsim::ConsentMode mode = adsim::ConsentMode::Required,
                      bool offline = false)
      : rig(config(dir, mode, offline)) {}
  static adsim::SimConfig config(const std::filesystem::path& dir, adsim::ConsentMode mode, bool offline) {
    auto c = quickConfig();
    c.preferenceDir = dir;
    c.consent = mode;
    c.offline = offline;
    return c;
  }
  adnet::ConsentInformation& info() { return rig.sim.primary().consentInformation(); }

  // Update, then show the form if one loads; returns the error of the first step that failed.
  std::optional<adnet::AdError> gather(std::optional<adsim::ConsentAnswer> answer) {
    std::optional<adnet::AdError> result;
    bool done = false;
    info().requestConsentInfoUpdate(
        {}, adnet::ConsentDoneCallback(life, [&](const auto& e) {
          if (e || info().consentStatus() != ConsentStatus::Required) {
            result = e;
            done = true;
            return;
          }
          rig.sim.primary().loadConsentForm(adnet::ConsentFormLoadCallback(life, [&](auto form, const auto& e2) {
            if (!form) {
              result = e2;
              done = true;
              return;
            }
            form->show(adnet::ConsentDoneCallback(life, [&](const auto& e3) {
              result = e3;
              done = true;
            }));
          }));
        }));
    for (int i = 0; i < 10 && !done; ++i) {
      rig.frame();
      if (answer && rig.screen.consentForm()) rig.screen.answerConsent(*answer);
    }
    EXPECT_TRUE(done);
    return result;
  }

  Rig rig;
  adnet::Lifetime life;
};

TEST(Consent, AgreementIsKeptForTheNextRun) {
  TempDir dir;
  {
    ConsentRig first(dir.path());
    EXPECT_EQ(first.info().consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(first.info().canRequestAds());
    EXPECT_FALSE(first.gather(adsim::ConsentAnswer::Agree).has_value());
    EXPECT_EQ(first.info().consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(first.info().canRequestAds());
    EXPECT_FALSE(first.rig.sim.consentFormShowing());
  }
  ConsentRig next(dir.path());
  EXPECT_EQ(next.info().consentStatus(), ConsentStatus::Obtained);  // before any update
  EXPECT_TRUE(next.info().canRequestAds());
  EXPECT_FALSE(next.gather(std::nullopt).has_value());  // silent: no form this time
  EXPECT_EQ(next.rig.screen.calls().size(), 0u);
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(Consent, RefusalKeepsAdsBlockedAndAsksAgainNextRun) {
  TempDir dir;
  {
    ConsentRig first(dir.path());
    EXPECT_FALSE(first.gather(adsim::ConsentAnswer::Disagree).has_value());
    EXPECT_EQ(first.info().consentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(first.info().canRequestAds());
  }
  ConsentRig next(dir.path());
  EXPECT_FALSE(next.info().canRequestAds());
  next.gather(adsim::ConsentAnswer::Agree);
  EXPECT_EQ(next.rig.screen.calls().front().rfind("showConsentForm", 0), 0u);
  EXPECT_TRUE(next.info().canRequestAds());
}

TEST(Consent, DamagedFileMeansNoAnswerAndOneLogLine) {
  const std::string cases[] = {
      "",
      "garbage\n",
      "adsim-consent 1\n",
      "adsim-consent 1\nstatus=maybe\n",
      std::string("adsim-consent 1\nstatus=obt\0ained\n", 30),
  };
  for (auto& content : cases) {
    SCOPED_TRACE(::testing::PrintToString(content));
    TempDir dir;
    std::ofstream(dir.path() / "adsim_consent.txt", std::ios::binary) << content;
    eng::Log::setConsole(false);
    eng::LogCapture log;
    ConsentRig rig(dir.path());
    EXPECT_EQ(rig.info().consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(rig.info().canRequestAds());
    ASSERT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains((dir.path() / "adsim_consent.txt").string()));
    EXPECT_TRUE(log.contains("line "));

    // The next answer replaces the damaged file with a sound one.
    rig.gather(adsim::ConsentAnswer::Agree);
    EXPECT_EQ(ConsentRig(dir.path()).info().consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  }
}

// A FIFO at the file's name does not block the start (it is reported as damage and replaced by the next
// answer), and a link planted at a temporary's name is never written through.
TEST(Consent, AFifoAtTheNameDoesNotHangAndLinksAreNotFollowed) {
  TempDir dir;
  auto file = dir.path() / "adsim_consent.txt";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  std::ofstream(dir.path() / "elsewhere.txt") << "keep me\n";
  std::filesystem::create_symlink(dir.path() / "elsewhere.txt", dir.path() / "adsim_consent.txt.tmp");
  eng::Log::setConsole(false);
  eng::LogCapture log;
  ConsentRig rig(dir.path());
  EXPECT_EQ(rig.info().consentStatus(), ConsentStatus::Unknown);
  EXPECT_TRUE(log.contains("not a regular file"));
  std::filesystem::remove(file);
  rig.gather(adsim::ConsentAnswer::Agree);
  EXPECT_EQ(ConsentRig(dir.path()).info().consentStatus(), ConsentStatus::Obtained);
  std::ifstream kept(dir.path() / "elsewhere.txt");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "keep me");
}

TEST(Consent, OfflineUpdateFailsAndKeepsTheStoredAnswer) {
  TempDir dir;
  ConsentRig(dir.path()).gather(adsim::ConsentAnswer::Agree);
  ConsentRig offline(dir.path(), adsim::ConsentMode::Required, true);
  auto error = offline.gather(adsim::ConsentAnswer::Agree);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, adnet::AdErrorCode::NetworkError);
  EXPECT_EQ(offline.info().consentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(offline.info().canRequestAds());
}

TEST(Consent, ModesNotRequiredAndStored) {
  TempDir dir;
  ConsentRig notRequired(dir.path(), adsim::ConsentMode::NotRequired);
  EXPECT_FALSE(notRequired.gather(std::nullopt).has_value());
  EXPECT_EQ(notRequired.info().consentStatus(), ConsentStatus::NotRequired);
  EXPECT_TRUE(notRequired.info().canRequestAds());
  EXPECT_FALSE(notRequired.info().isConsentFormAvailable());

  TempDir other;
  ConsentRig stored(other.path(), adsim::ConsentMode::Stored);
  EXPECT_EQ(stored.info().consentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(stored.info().canRequestAds());
}

TEST(ConsentForm, ShowsOnlyOnce) {
  TempDir dir;
  ConsentRig c(dir.path());
  c.info().requestConsentInfoUpdate({}, adnet::ConsentDoneCallback::unguarded([](const auto&) {}));
  c.rig.frame();
  std::shared_ptr<adnet::ConsentForm> form;
  c.rig.sim.primary().loadConsentForm(adnet::ConsentFormLoadCallback(c.life, [&](auto f, const auto&) { form = f; }));
  c.rig.frame();
  ASSERT_TRUE(form);
  std::vector<std::optional<adnet::AdError>> results;
  form->show(adnet::ConsentDoneCallback(c.life, [&](const auto& e) { results.push_back(e); }));
  EXPECT_TRUE(c.rig.sim.consentFormShowing());
  EXPECT_TRUE(c.rig.screen.answerConsent(adsim::ConsentAnswer::Agree));
  EXPECT_FALSE(c.rig.sim.consentFormShowing());
  form->show(adnet::ConsentDoneCallback(c.life, [&](const auto& e) { results.push_back(e); }));
  c.rig.frame();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].has_value());
  ASSERT_TRUE(results[1].has_value());
  EXPECT_EQ(results[1]->code, adnet::AdErrorCode::AlreadyShown);
}

}  // namespace
