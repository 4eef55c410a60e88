// Consent: the update, the form, and the answer kept in the network's own file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "platform/adsim/sim_consent.h"
#include "sim_rig.h"

using namespace adsimtest;
using adnet::ConsentStatus;

namespace {

// Two rigs built one after the other on the same directory stand for two runs of the game: they
// share nothing but what the first left on disk. The mode and the offline flag are set per rig, so
// a later run can differ from the one that stored the answer.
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
    // An empty result means success, so it cannot also mean "still waiting"; the separate flag
    // tells the two apart.
    std::optional<adnet::AdError> result;
    bool done = false;
    info().requestConsentInfoUpdate(
        {}, adnet::ConsentDoneCallback(life, [&](const auto& e) {
          // Two ways to stop here: the update failed, or it succeeded and no form is needed. In
          // the second case e is empty, so the caller sees success without a form having been
          // loaded.
          if (e || info().consentStatus() != ConsentStatus::Required) {
            result = e;
            done = true;
            return;
          }
          rig.sim.primary().loadConsentForm(adnet::ConsentFormLoadCallback(life, [&](auto form, const auto& e2) {
            // A null form is a failed load, and e2 carries the reason.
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
    // The callbacks arrive while frames run, so the chain needs several of them; ten is the limit.
    // With nullopt a form that comes up is left unanswered, done stays false and the check below
    // fails. That is how callers prove that a run asks nothing.
    for (int i = 0; i < 10 && !done; ++i) {
      rig.frame();
      if (answer && rig.screen.consentForm()) rig.screen.answerConsent(*answer);
    }
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so only work
    // in functions that return void.
    EXPECT_TRUE(done);
    return result;
  }

  Rig rig;
  // Declared after the rig so that it is destroyed first: callbacks bound to it are cancelled
  // before the simulation goes.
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
  // The first rig has ended with its block, so the status seen here can only come from the file.
  ConsentRig next(dir.path());
  EXPECT_EQ(next.info().consentStatus(), ConsentStatus::Obtained);  // before any update
  EXPECT_TRUE(next.info().canRequestAds());
  EXPECT_FALSE(next.gather(std::nullopt).has_value());  // silent: no form this time
  EXPECT_EQ(next.rig.screen.calls().size(), 0u);
  // Storing the answer must leave no temporary file behind in the directory.
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// "Disagree" is an answer: the form is done with, ads may be requested (non-personalised), and the
// next run asks nothing.
TEST(Consent, RefusalIsAnAnswerKeptForTheNextRun) {
  TempDir dir;
  {
    ConsentRig first(dir.path());
    EXPECT_FALSE(first.gather(adsim::ConsentAnswer::Disagree).has_value());
    EXPECT_EQ(first.info().consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(first.info().canRequestAds());
    EXPECT_FALSE(first.info().personalizedAdsAllowed());
  }
  ConsentRig next(dir.path());
  EXPECT_TRUE(next.info().canRequestAds());
  // Permission to request ads and permission to personalise them are separate answers; a refusal
  // has to survive the restart as yes to the first and no to the second.
  EXPECT_FALSE(next.info().personalizedAdsAllowed());
  EXPECT_FALSE(next.gather(std::nullopt).has_value());
  EXPECT_EQ(next.rig.traced("showConsentForm"), 0);
}

// What earlier versions wrote is read as it was meant: "obtained" alone was an agreement, "required"
// was never an answer (the form comes once more).
TEST(Consent, StoredFilesOldAndNew) {
  // The last column is the number of error lines expected in the log. Old files without a
  // personalized line are accepted silently, and personalized=yes counts for nothing while the
  // status is still required.
  const struct {
    const char* text;
    ConsentStatus status;
    bool personalized;
    int errors;
  } cases[] = {
      {"adsim-consent 1\nstatus=obtained\n", ConsentStatus::Obtained, true, 0},
      {"adsim-consent 1\nstatus=required\n", ConsentStatus::Required, false, 0},
      {"adsim-consent 1\nstatus=obtained\npersonalized=no\n", ConsentStatus::Obtained, false, 0},
      {"adsim-consent 1\r\nstatus=obtained\r\npersonalized=yes\r\n", ConsentStatus::Obtained, true, 0},
      {"adsim-consent 1\nstatus=required\npersonalized=yes\n", ConsentStatus::Required, false, 0},
      // The choice is known, how it went is not: the careful reading.
      {"adsim-consent 1\nstatus=obtained\npersonalized=maybe\n", ConsentStatus::Obtained, false, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    // Binary mode writes the line endings just as the row spells them, which the \r\n row depends
    // on. The temporary stream closes at the end of the statement, so the file is complete before
    // the rig is built.
    std::ofstream(dir.path() / "adsim_consent.txt", std::ios::binary) << c.text;
    eng::Log::setConsole(false);
    // Capturing starts before the rig exists, so that errors logged while the stored file is read
    // are counted.
    eng::LogCapture log;
    ConsentRig rig(dir.path());
    EXPECT_EQ(rig.info().consentStatus(), c.status);
    EXPECT_EQ(rig.info().personalizedAdsAllowed(), c.personalized);
    EXPECT_EQ(log.count(eng::LogLevel::Error), c.errors);
    if (c.errors) {
      // The one row with an error has its bad value, personalized=maybe, on the third line of the
      // file.
      EXPECT_TRUE(log.contains("line 3"));
    }
  }
}

TEST(Consent, DamagedFileMeansNoAnswerAndOneLogLine) {
  // The row with a NUL byte passes its length, since a string built from a plain literal would end
  // at the NUL. The last row has 32 sound bytes followed by kMaxBytes more, so it is over the
  // limit although its first two lines would parse.
  const std::string cases[] = {
      "",
      "garbage\n",
      "adsim-consent 1\n",
      "adsim-consent 1\nstatus=maybe\n",
      std::string("adsim-consent 1\nstatus=obt\0ained\n", 30),
      // A sound beginning and more than the reader takes: damaged, not read to the end.
      "adsim-consent 1\nstatus=obtained\n" + std::string(adsim::ConsentStore::kMaxBytes, '#'),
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
    // A second rig reads the directory while the first is still alive, so the answer must be on
    // disk as soon as it is given, not when the simulation ends.
    EXPECT_EQ(ConsentRig(dir.path()).info().consentStatus(), ConsentStatus::Obtained);
    // The count is still one: the new file was read back without a complaint.
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  }
}

// A FIFO at the file's name does not block the start, and a file of gigabytes is not read whole (each
// is reported as damage and replaced by the next answer); a link planted at a temporary's name is never
// written through.
TEST(Consent, AFifoOrAHugeFileAtTheNameIsRefusedAndLinksAreNotFollowed) {
  TempDir dir;
  auto file = dir.path() / "adsim_consent.txt";
  std::ofstream(dir.path() / "elsewhere.txt") << "keep me\n";
  // Anything written through this link would end up in elsewhere.txt, whose text is compared at
  // the end of the test.
  std::filesystem::create_symlink(dir.path() / "elsewhere.txt", dir.path() / "adsim_consent.txt.tmp");
  const struct {
    const char* what;
    // Both cases use the same path, so each one creates its file only when its turn comes.
    std::function<void()> make;
    const char* problem;
  } cases[] = {
      {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
      {"3 GB, sparse",
       [&] {
         std::ofstream(file, std::ios::binary) << "adsim-consent 1\nstatus=obtained\n";
         // Growing the file to 3 << 30 bytes (3,221,225,472) leaves a hole instead of data, so it
         // takes little room where the file system supports sparse files.
         std::filesystem::resize_file(file, 3ull << 30);
       },
       "larger than 4096 bytes"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the answer stored by the previous case; on the first pass there is nothing to
    // remove, which is not an error.
    std::filesystem::remove(file);
    c.make();
    eng::Log::setConsole(false);
    eng::LogCapture log;
    ConsentRig rig(dir.path());
    EXPECT_EQ(rig.info().consentStatus(), ConsentStatus::Unknown);
    EXPECT_TRUE(log.contains(c.problem));
    EXPECT_TRUE(log.contains(file.string()));
    // The FIFO is taken away by hand before the answer is stored, while the huge file stays in
    // place for the answer to replace.
    if (std::filesystem::is_fifo(file)) std::filesystem::remove(file);
    rig.gather(adsim::ConsentAnswer::Agree);
    EXPECT_EQ(ConsentRig(dir.path()).info().consentStatus(), ConsentStatus::Obtained);
  }
  std::ifstream kept(dir.path() / "elsewhere.txt");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "keep me");
}

TEST(Consent, OfflineUpdateFailsAndKeepsTheStoredAnswer) {
  TempDir dir;
  ConsentRig(dir.path()).gather(adsim::ConsentAnswer::Agree);
  ConsentRig offline(dir.path(), adsim::ConsentMode::Required, true);
  // The answer passed in is never used: the update fails first, gather returns that error, and the
  // status from the earlier run stands.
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
  // The directory is empty and no update is made, so the obtained status comes from the mode
  // alone.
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
  // The form leaves the screen as soon as it is answered, with no frame in between.
  EXPECT_FALSE(c.rig.sim.consentFormShowing());
  // The second show must still report back through its own callback, so two results are expected:
  // an empty one and AlreadyShown.
  form->show(adnet::ConsentDoneCallback(c.life, [&](const auto& e) { results.push_back(e); }));
  c.rig.frame();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].has_value());
  ASSERT_TRUE(results[1].has_value());
  EXPECT_EQ(results[1]->code, adnet::AdErrorCode::AlreadyShown);
}

}  // namespace
