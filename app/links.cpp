/*
 * Builds and checks outgoing web addresses. storeDetailsUrl accepts a host only through
 * isPlainHost and encodes the identifier with urlEncode, while isSecureWebUrl applies the same
 * host rule to a complete address.
 */
#include "app/links.h"

#include "engine/core/log.h"

namespace game {

namespace {
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
}  // namespace

std::string urlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned so that the shift below stays within 0 to 15. A space (0x20)
  // becomes %20, and a two-byte UTF-8 character becomes two escapes.
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool isPlainHost(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.back() == '.')
    return false;
  for (unsigned char c : host)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
      return false;
  // Two dots in a row would mean an empty label between them.
  return host.find("..") == std::string_view::npos;
}

std::string storeDetailsUrl(std::string_view host, std::string_view applicationId) {
  if (!isPlainHost(host)) {
    eng::Log::error("store link: '" + std::string(host) + "' is not a host name");
    return {};
  }
  if (applicationId.empty()) {
    eng::Log::error("store link: the application identifier is empty");
    return {};
  }
  return "https://" + std::string(host) + "/store/apps/details?id=" + urlEncode(applicationId);
}

bool isSecureWebUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.substr(0, scheme.size()) != scheme) return false;
  std::string_view rest = url.substr(scheme.size());
  // The host ends at the first slash, question mark or hash, or at the end of the text if there is
  // none. A port or user part stays inside the piece, where its colon or at sign makes isPlainHost
  // refuse it.
  size_t end = rest.find_first_of("/?#");
  if (!isPlainHost(rest.substr(0, end))) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace game
