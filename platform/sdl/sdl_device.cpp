/*
 * Provides rumble, link opening and the preference folder through SDL. Requests to vibrate or open
 * a link are recorded and reported to the hooks even when nothing happens on the device, so
 * callers can observe them anywhere.
 */
#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/log.h"

namespace plat {

SdlDevice::SdlDevice(Options o) : options_(std::move(o)) {
  if (!options_.haptics) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  hapticInit_ = true;
  // Takes the first device that can rumble and closes each one that cannot.
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      haptic_ = h;
    else
      SDL_HapticClose(h);
  }
}

// The device closes before its subsystem, which is released even when no usable device was found.
SdlDevice::~SdlDevice() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (hapticInit_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlDevice::vibrate() {
  ++vibrations_;
  if (haptic_) SDL_HapticRumblePlay(haptic_, 0.75f, 200);
  if (onVibrate) onVibrate();
}

void SdlDevice::openUrl(const std::string& url) {
  // Recording comes before the permission check, so refused links are listed too.
  links_.push_back(url);
  if (onLink) onLink(url);
  if (!options_.openLinks) {
    eng::Log::info("link not opened (use --open-links): " + url);
    return;
  }
  // SDL hands the link to the desktop's handler as one argument (no shell), so it cannot run commands.
  if (SDL_OpenURL(url.c_str()) == 0)
    eng::Log::info("link opened: " + url);
  else
    eng::Log::error("link could not be opened: " + url + ": " + SDL_GetError());
}

std::string SdlDevice::prefsDir() const {
  if (!options_.prefsDir.empty()) {
    std::string d = options_.prefsDir;
    if (d.back() != '/') d += '/';
    if (!prefsMade_) {
      // Like SDL_GetPrefPath, make the folder; a failure shows when the preferences are written.
      std::error_code ec;
      std::filesystem::create_directories(d, ec);
      // Set whether or not the folder could be made, so creation is tried only once.
      prefsMade_ = true;
    }
    return d;
  }
  if (prefPath_.empty()) {
    if (char* p = SDL_GetPrefPath("SweetSteps", "SweetSteps")) {
      prefPath_ = p;
      // SDL allocated the path, so it must be released with SDL_free after copying.
      SDL_free(p);
    } else {
      eng::Log::error(std::string("preferences: no per-user folder (") + SDL_GetError() +
                      "); using the current folder");
      prefPath_ = "./";
    }
  }
  return prefPath_;
}

}  // namespace plat
