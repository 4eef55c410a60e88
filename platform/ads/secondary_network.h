/*
 * Defines the calls and notifications of a second ad source, with no behaviour of its own beyond
 * naming its codes. Work runs in three steps (initialise, load a placement, show it), and each
 * step reports to its own listener type. Load and show notifications carry the placement id, so
 * one listener object can tell several placements apart. The three steps return nothing, so a
 * caller learns of a failure from its listener, and if that listener has expired the result is
 * lost.
 */
#pragma once
// The secondary ad network as the game sees it: named placements, loaded and shown through listeners.
//
// Listeners are held as std::weak_ptr (make them with Lifetime::watch, platform/ads/callback.h); one
// that has expired is never called. All listener calls arrive on the main thread, on a later frame.
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"

namespace adnet {

enum class SecondaryInitError { Internal, InvalidArgument, NotSupported, NetworkError };
enum class SecondaryLoadError { NotInitialized, InvalidArgument, NoFill, NetworkError, Internal };
enum class SecondaryShowError { NotInitialized, NotReady, AlreadyShowing, InvalidArgument, Internal };
// A show closed during its countdown ends as Skipped, so a reward must depend on the state passed
// to onShowComplete and not merely on that call arriving.
enum class ShowCompletionState { Completed, Skipped, Unknown };

class SecondaryInitListener {
 public:
  virtual ~SecondaryInitListener() = default;
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(SecondaryInitError error, const std::string& message) = 0;
};

class SecondaryLoadListener {
 public:
  virtual ~SecondaryLoadListener() = default;
  virtual void onAdLoaded(const std::string& placementId) = 0;
  virtual void onAdFailedToLoad(const std::string& placementId, SecondaryLoadError error,
                                const std::string& message) = 0;
};

class SecondaryShowListener {
 public:
  virtual ~SecondaryShowListener() = default;
  virtual void onShowFailure(const std::string& placementId, SecondaryShowError error, const std::string& message) = 0;
  virtual void onShowStart(const std::string& placementId) = 0;
  virtual void onShowClick(const std::string& placementId) = 0;
  virtual void onShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class SecondaryNetwork {
 public:
  virtual ~SecondaryNetwork() = default;
  // The listener is not kept alive by the network: the caller must own it until the outcome has
  // arrived.
  virtual void initialize(const std::string& gameId, bool testMode, std::weak_ptr<SecondaryInitListener> listener) = 0;
  virtual bool isInitialized() const = 0;
  virtual bool isSupported() const = 0;
  // A placement shows once per load; load it again after each show.
  virtual void load(const std::string& placementId, const AdAudience& audience,
                    std::weak_ptr<SecondaryLoadListener> listener) = 0;
  // Takes no audience, because that was given to load(); a failure such as NotReady arrives
  // through onShowFailure.
  virtual void show(const std::string& placementId, std::weak_ptr<SecondaryShowListener> listener) = 0;
};

// The switches in these overloads have no default, so a compiler can warn when an enumerator is
// added without a name. The final "?" is reached just for a value cast from outside the enum.
inline const char* toString(SecondaryInitError e) {
  switch (e) {
    case SecondaryInitError::Internal:
      return "INTERNAL_ERROR";
    case SecondaryInitError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case SecondaryInitError::NotSupported:
      return "NOT_SUPPORTED";
    case SecondaryInitError::NetworkError:
      return "NETWORK_ERROR";
  }
  return "?";
}
inline const char* toString(SecondaryLoadError e) {
  switch (e) {
    case SecondaryLoadError::NotInitialized:
      return "NOT_INITIALIZED";
    case SecondaryLoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case SecondaryLoadError::NoFill:
      return "NO_FILL";
    case SecondaryLoadError::NetworkError:
      return "NETWORK_ERROR";
    case SecondaryLoadError::Internal:
      return "INTERNAL_ERROR";
  }
  return "?";
}
inline const char* toString(SecondaryShowError e) {
  switch (e) {
    case SecondaryShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case SecondaryShowError::NotReady:
      return "NOT_READY";
    case SecondaryShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case SecondaryShowError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case SecondaryShowError::Internal:
      return "INTERNAL_ERROR";
  }
  return "?";
}
inline const char* toString(ShowCompletionState s) {
  switch (s) {
    case ShowCompletionState::Completed:
      return "COMPLETED";
    case ShowCompletionState::Skipped:
      return "SKIPPED";
    case ShowCompletionState::Unknown:
      return "UNKNOWN";
  }
  return "?";
}

}  // namespace adnet
