/*
 * Keeps the answer to the consent question in a small text file and plays the consent update and
 * form of the primary network. SimConsentInformation loads the stored answer when built, and each
 * later change of status or answer goes to memory first and then to the file through ConsentStore.
 * An update decides whether a form is needed; a shown form waits until answered() records the
 * choice and raises the caller's callback. Results reach callers through the core's clock and
 * event calls, not as return values.
 */
#include "platform/adsim/sim_consent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs_folder.h"
#include "platform/adsim/sim_core.h"
#include "platform/adsim/sim_primary.h"

namespace adsim {

using adnet::AdError;
using adnet::AdErrorCode;
using adnet::ConsentStatus;

namespace {
constexpr const char* kFileName = "adsim_consent.txt";
constexpr const char* kHeader = "adsim-consent 1";

// These words are the file format as well as log text: renaming one makes files saved earlier read
// as damaged.
const char* statusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown:
      return "unknown";
    case ConsentStatus::Required:
      return "required";
    case ConsentStatus::NotRequired:
      return "not-required";
    case ConsentStatus::Obtained:
      return "obtained";
  }
  return "unknown";
}

// Compares against statusName(), so reading and writing cannot drift apart; a new status must be
// added to this list to be readable.
std::optional<ConsentStatus> parseStatus(const std::string& s) {
  for (auto st : {ConsentStatus::Unknown, ConsentStatus::Required, ConsentStatus::NotRequired, ConsentStatus::Obtained})
    if (s == statusName(st)) return st;
  return std::nullopt;
}

// Drops a trailing carriage return, so a file saved with Windows line ends still matches the exact
// comparisons in read().
bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void damaged(const std::filesystem::path& path, int line, const std::string& problem) {
  eng::Log::error("Ad consent file " + path.string() + ", line " + std::to_string(line) + ": " + problem +
                  "; consent is treated as not answered.");
}
}  // namespace

// --- the file ------------------------------------------------------------------------------------

ConsentStore::ConsentStore(std::filesystem::path dir) : dir_(std::move(dir)) {
  // With no folder, path_ stays empty, and read(), write() and erase() all take that as "nothing
  // on disk".
  if (!dir_.empty()) path_ = dir_ / kFileName;
}

// Every failure returns the default StoredConsent, so a caller cannot tell a damaged file from a
// missing one; only the log does.
StoredConsent ConsentStore::read() const {
  StoredConsent none;
  if (path_.empty()) return none;
  std::error_code ec;
  auto st = std::filesystem::symlink_status(path_, ec);
  // A missing file is the normal first run and is not logged. The link itself is examined, not its
  // target, so a dangling link goes on to open() and is reported there.
  if (ec || st.type() == std::filesystem::file_type::not_found) return none;
  // Opened without blocking and checked on the open file: a FIFO or a device at this name would block
  // the game before its first frame, or never end.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    damaged(path_, 1, std::string("cannot be read: ") + std::strerror(errno));
    return none;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    damaged(path_, 1, "is not a regular file");
    return none;
  }
  // At most one byte past the limit, so that an oversized file is told apart without reading it all.
  std::string text(kMaxBytes + 1, '\0');
  size_t got = 0;
  // read() may return fewer bytes than asked or be interrupted by a signal, so it repeats until
  // the buffer is full or nothing more comes.
  while (got < text.size()) {
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // The buffer has one byte more than the limit, so a file of exactly kMaxBytes passes and only a
  // longer one can fill it.
  if (got > kMaxBytes) {
    damaged(path_, 1, "is larger than " + std::to_string(kMaxBytes) + " bytes");
    return none;
  }
  text.resize(got);
  std::istringstream in(text);
  std::string line;
  if (!readLine(in, line) || line != kHeader) {
    damaged(path_, 1, std::string("expected '") + kHeader + "'");
    return none;
  }
  if (!readLine(in, line) || line.rfind("status=", 0) != 0) {
    damaged(path_, 2, "expected 'status=...'");
    return none;
  }
  auto status = parseStatus(line.substr(7));
  if (!status) {
    damaged(path_, 2, "unknown status '" + line.substr(7) + "'");
    return none;
  }
  // Without a third line, "obtained" counts as personalised. With one, both must agree: "obtained"
  // and "personalized=no" give false, and so do "required" and "personalized=yes".
  StoredConsent stored{*status, *status == ConsentStatus::Obtained};
  if (readLine(in, line) && !line.empty()) {
    // A third line other than these: the choice is known, how it went is not; the careful reading is "no".
    stored.personalized = *status == ConsentStatus::Obtained && line == "personalized=yes";
    if (line != "personalized=yes" && line != "personalized=no")
      eng::Log::error("Ad consent file " + path_.string() +
                      ", line 3: expected 'personalized=yes' or 'personalized=no'; ads are not personalised.");
  }
  return stored;
}

// Writes a complete temporary file, flushes it and renames it over the old one, so a reader finds
// either the old answer or the new one, never half of it. With no path there is nothing to save,
// which counts as success.
bool ConsentStore::write(const StoredConsent& answer) const {
  if (path_.empty()) return true;
  auto fail = [&](const std::string& why) {
    eng::Log::error("Could not save the ad consent answer to " + path_.string() + ": " + why);
    return false;
  };
  if (std::string problem = eng::makeFolder(dir_.string()); !problem.empty())
    return fail("the folder " + dir_.string() + " " + problem);
  std::error_code ec;
  // A temporary of this write's own, made new: never written through a link, never over another file.
  static unsigned serial = 0;
  // Process id and counter keep two writers apart, and staying in the same folder keeps the rename
  // within one file system, where it replaces the old file in one step.
  auto tmp = path_;
  tmp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
  {
    std::string text = std::string(kHeader) + "\n" + "status=" + statusName(answer.status) + "\n" +
                       "personalized=" + (answer.personalized ? "yes" : "no") + "\n";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
    // A short write counts as a failure, and fsync comes before the rename so that the new name
    // does not point at data still unwritten.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close() stands first so that it runs even when the write has failed; the other order would
    // leak the descriptor.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      std::filesystem::remove(tmp, ec);
      return fail("write failed");
    }
  }
  std::filesystem::rename(tmp, path_, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return fail(ec.message());
  }
  return true;
}

void ConsentStore::erase() const {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

// --- consent information -------------------------------------------------------------------------

SimConsentInformation::SimConsentInformation(SimCore& core) : core_(core), store_(core.config.preferenceDir) {
  StoredConsent stored = store_.read();  // read in every mode, so a damaged file is always reported
  status_ = stored.status;
  personalized_ = stored.personalized;
  // Changes memory only, not the file. A file that already says "obtained" is left as it is, so a
  // stored refusal of personalised ads still holds in this mode.
  if (core_.config.consent == ConsentMode::Stored && status_ != ConsentStatus::Obtained) {
    status_ = ConsentStatus::Obtained;  // as if agreed in an earlier run
    personalized_ = true;
  }
}

bool SimConsentInformation::canRequestAds() const {
  return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

// Where no consent is required, personalised ads are allowed without an answer; otherwise it takes
// an explicit agreement.
bool SimConsentInformation::personalizedAdsAllowed() const {
  return status_ == ConsentStatus::NotRequired || (status_ == ConsentStatus::Obtained && personalized_);
}

void SimConsentInformation::save() { store_.write(StoredConsent{status_, personalized_}); }

// An unchanged status returns early, so repeated updates do not rewrite the file. Leaving Obtained
// also drops the personalised choice, which belongs to that answer.
void SimConsentInformation::setStatus(ConsentStatus status) {
  if (status == status_) return;
  status_ = status;
  if (status_ != ConsentStatus::Obtained) personalized_ = false;
  save();
}

// Disagreeing also gives Obtained: canRequestAds() becomes true while personalizedAdsAllowed()
// stays false. It saves without comparing, because the choice can change while the status stays
// the same.
void SimConsentInformation::setAnswer(bool agree) {
  status_ = ConsentStatus::Obtained;
  personalized_ = agree;
  save();
}

void SimConsentInformation::reset() {
  core_.trace(Network::Primary, "resetConsent");
  status_ = ConsentStatus::Unknown;
  formAvailable_ = false;
  store_.erase();
}

void SimConsentInformation::requestConsentInfoUpdate(const adnet::ConsentRequestParameters& params,
                                                     adnet::ConsentDoneCallback done) {
  core_.trace(Network::Primary, "requestConsentInfoUpdate", params.tagForUnderAgeOfConsent ? "under age" : "");
  core_.clock.after(core_.config.initSeconds, [this, done = std::move(done)] {
    std::optional<AdError> error;
    // Offline leaves status and form availability as they were, so an answer from an earlier run
    // still permits ad requests.
    if (core_.config.offline) {
      error = AdError{AdErrorCode::NetworkError, "Network error: the consent information could not be updated."};
    } else if (core_.config.consent == ConsentMode::NotRequired) {
      formAvailable_ = false;
      setStatus(ConsentStatus::NotRequired);
    } else {
      formAvailable_ = true;
      // An answer already given is kept, so a returning person is not set back to Required.
      if (status_ != ConsentStatus::Obtained) setStatus(ConsentStatus::Required);
    }
    // The status is settled before delivery, so the callback sees the new one. Its lambda borrows
    // `error` by reference and must therefore run before deliver() returns.
    core_.deliver(Network::Primary, "consentInfoUpdated", error ? error->toString() : statusName(status_),
                  [&] { return notify(done, error); });
  });
}

// --- the form ------------------------------------------------------------------------------------

void SimConsentForm::show(adnet::ConsentDoneCallback dismissed) {
  auto core = core_.lock();
  if (!core) return;  // the network has shut down: there is no frame left to answer on
  core->trace(Network::Primary, "showConsentForm");
  // Captures the callback and error by value, unlike the update above, so they stay valid however
  // late the event runs.
  auto fail = [&](AdErrorCode code, std::string text) {
    AdError e{code, std::move(text)};
    core->raise(Network::Primary, "consentFormDismissed", e.toString(),
                [dismissed, e] { return notify(dismissed, e); });
  };
  if (used_) return fail(AdErrorCode::AlreadyShown, "This consent form has already been shown; load a new one.");
  if (core->consentShowing) return fail(AdErrorCode::AnotherAdShowing, "Another consent form is showing.");
  // Set only after both refusals: a form turned away because another was showing can be tried
  // again, while one that gets past here is spent even if nothing is drawn.
  used_ = true;
  // Unless always_ is set, a form that is not needed reports success at once without appearing.
  if (!always_ && core->primary->consent().consentStatus() != ConsentStatus::Required) {
    core->raise(Network::Primary, "consentFormDismissed", "not required",
                [dismissed] { return notify(dismissed, std::nullopt); });
    return;
  }
  dismissed_ = std::move(dismissed);
  // The core now shares ownership, so the form survives the caller dropping its own pointer, and
  // another form's show() is refused meanwhile.
  core->consentShowing = shared_from_this();
  if (core->presenter) core->presenter->showConsentForm(id_);
}

// The answer is stored before the dismissal is raised, so the callback already finds ads
// requestable.
void SimConsentForm::answered(ConsentAnswer answer) {
  auto core = core_.lock();
  if (!core) return;
  bool agree = answer == ConsentAnswer::Agree;
  // Either answer ends the form for later runs; a refusal only keeps ads from being personalised.
  core->primary->consent().setAnswer(agree);
  core->trace(Network::Primary, "consentAnswered", agree ? "agree" : "disagree");
  // Moved out and then cleared, because a moved-from callback need not be empty; the form keeps no
  // hold on what the caller captured.
  auto cb = std::move(dismissed_);
  dismissed_ = {};
  core->raise(Network::Primary, "consentFormDismissed", agree ? "agree" : "disagree",
              [cb] { return notify(cb, std::nullopt); });
  if (core->presenter) core->presenter->hideConsentForm(id_);
}

}  // namespace adsim
