#pragma once
// Links the game opens outside itself. They are built here, never pasted together from raw settings:
// the store link always uses https, the fixed details path and a percent-encoded identifier.
#include <string>
#include <string_view>

namespace game {

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string urlEncode(std::string_view text);

// A host name of letters, digits, dots and hyphens (no scheme, port, path or user part).
bool isPlainHost(std::string_view host);

// "https://<host>/store/apps/details?id=<encoded id>", or empty (with an error logged) when the host
// is not a plain host name or the identifier is empty.
std::string storeDetailsUrl(std::string_view host, std::string_view applicationId);

// An https address with a plain host and no spaces or control characters.
bool isSecureWebUrl(std::string_view url);

}  // namespace game
