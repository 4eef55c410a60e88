#include "tools/web/web_device.h"

#include <emscripten.h>

#include <cctype>

#include "engine/core/log.h"

namespace web {

bool WebDevice::isWebLink(const std::string& url) {
  auto starts = [&](const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!starts("https://") && !starts("http://")) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;  // no spaces or control characters
  return true;
}

bool WebDevice::networkReachable() const {
  if (offline_) return false;
  return EM_ASM_INT({ return navigator.onLine === false ? 0 : 1; }) != 0;
}

void WebDevice::vibrate() {
  EM_ASM({
    if (navigator.vibrate) navigator.vibrate(200);
  });
}

void WebDevice::openUrl(const std::string& url) {
  if (!isWebLink(url)) {
    eng::Log::error("link not opened (not an http or https link): " + url);
    return;
  }
  // The page records each link (tests read Module.sweetLinks); "noopener" keeps the new tab from
  // reaching back into the game's page.
  EM_ASM(
      {
        var url = UTF8ToString($0);
        (Module.sweetLinks = Module.sweetLinks || []).push(url);
        window.open(url, "_blank", "noopener,noreferrer");
      },
      url.c_str());
  eng::Log::info("link opened in a new tab: " + url);
}

}  // namespace web
