#pragma once
// The primary network's consent: the status it keeps in its own small file, the update request and the
// consent dialog. Internal to platform/adsim.
#include <filesystem>
#include <memory>

#include "platform/ads/consent.h"
#include "platform/adsim/sim_types.h"

namespace adsim {

class SimCore;

// What the network keeps between runs.
struct StoredConsent {
  adnet::ConsentStatus status = adnet::ConsentStatus::Unknown;
  bool personalized = false;  // the user agreed: the network may personalise (the game never asks it to)
};

// The network's file "adsim_consent.txt" in the preference folder:
//   adsim-consent 1
//   status=obtained            (unknown | required | not-required | obtained: the form was answered)
//   personalized=no            (yes: "Agree", no: "Disagree")
// Files written before the third line existed are read as they were meant: "obtained" alone was only
// ever written for an agreement; "required" stays unanswered, so that user is asked once more.
// Written through a temporary file and a rename, so a crash leaves the old or the new answer. Read as a
// regular file only and at most kMaxBytes of it.
class ConsentStore {
 public:
  static constexpr size_t kMaxBytes = 4096;
  explicit ConsentStore(std::filesystem::path dir);
  // Unknown when there is no file; a damaged file also gives Unknown and one error log line.
  StoredConsent read() const;
  bool write(const StoredConsent& answer) const;  // false (and an error log line) when it cannot be saved
  void erase() const;
  const std::filesystem::path& path() const { return path_; }
  bool enabled() const { return !path_.empty(); }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
};

class SimConsentInformation final : public adnet::ConsentInformation {
 public:
  explicit SimConsentInformation(SimCore& core);
  void requestConsentInfoUpdate(const adnet::ConsentRequestParameters& params,
                                adnet::ConsentDoneCallback done) override;
  adnet::ConsentStatus consentStatus() const override { return status_; }
  bool canRequestAds() const override;
  bool personalizedAdsAllowed() const override;
  bool isConsentFormAvailable() const override { return formAvailable_; }
  void reset() override;

  void setStatus(adnet::ConsentStatus status);  // keeps it in the file as well
  void setAnswer(bool agree);                   // the form was answered: obtained, and how

 private:
  void save();

  SimCore& core_;
  ConsentStore store_;
  adnet::ConsentStatus status_ = adnet::ConsentStatus::Unknown;
  bool personalized_ = false;
  bool formAvailable_ = false;
};

class SimConsentForm final : public adnet::ConsentForm, public std::enable_shared_from_this<SimConsentForm> {
 public:
  // `always`: the privacy options form, shown whatever the stored answer.
  SimConsentForm(std::weak_ptr<SimCore> core, int id, bool always = false)
      : core_(std::move(core)), id_(id), always_(always) {}
  void show(adnet::ConsentDoneCallback dismissed) override;
  int id() const { return id_; }
  void answered(ConsentAnswer answer);  // from the dialog

 private:
  std::weak_ptr<SimCore> core_;
  int id_;
  bool always_;
  bool used_ = false;
  adnet::ConsentDoneCallback dismissed_;
};

}  // namespace adsim
