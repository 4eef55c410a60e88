/*
 * Classifies each advertisement trace event by searching its call and detail text, and returns the
 * result as JSON. The mapper remembers which units were created at 300x250, so one mapper must see
 * a unit's creation before its later banner events.
 */
#include "tools/sweetsteps/ad_trace.h"

#include <cctype>

namespace tools {

namespace {
// Ignores case; the unsigned char cast keeps tolower defined for negative chars.
bool has(const std::string& s, const char* part) {
  std::string a = s, b = part;
  for (auto& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return a.find(b) != std::string::npos;
}
// Without a space, find gives npos and the whole string is returned.
std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }
}  // namespace

nlohmann::json AdTraceMapper::fields(const adsim::TraceEvent& e) {
  bool secondary = e.network == adsim::Network::Secondary;
  std::string unit = firstWord(e.detail);
  // Recorded before the format is chosen, so the creating event itself already reports mrec.
  if (e.call == "createBanner" && has(e.detail, "300x250")) mrecUnits_.insert(unit);

  std::string format = "network";
  if (has(e.call, "banner"))
    format = mrecUnits_.count(unit) ? "mrec" : "banner";
  else if (has(e.call, "appopen"))
    format = "app-open";
  else if (has(e.call, "rewarded"))
    format = "rewarded";
  else if (has(e.call, "interstitial"))
    format = "interstitial";
  else if (has(e.call, "consent"))
    format = "consent";
  else if (secondary && (e.call == "load" || e.call == "show" || has(e.call, "ad")))
    format = has(e.detail, "rewarded") ? "rewarded" : "interstitial";

  // Order matters: a call holding both "failed" and "load" must become load-failed, and "loaded"
  // also contains "load". A call that matches nothing keeps its own name.
  std::string op = e.call;
  if (has(e.call, "failed") || has(e.call, "failure"))
    op = has(e.call, "load") ? "load-failed" : "show-failed";
  else if (has(e.call, "loaded"))
    op = "loaded";
  else if (has(e.call, "load"))
    op = "load";
  else if (has(e.call, "closed") || has(e.call, "removed"))
    op = "closed";
  else if (has(e.call, "reward") && !has(e.call, "load"))
    op = "reward";
  else if (has(e.call, "show") || has(e.call, "shown"))
    op = "show";
  else if (has(e.call, "hide"))
    op = "hide";
  else if (has(e.call, "destroy"))
    op = "destroy";
  else if (has(e.call, "initiali"))
    op = "initialize";
  else if (e.call == "createBanner")
    op = "create";

  nlohmann::json j = {
      {"network", secondary ? "secondary" : "primary"}, {"format", format}, {"operation", op}, {"call", e.call}};
  // For network and consent events the detail's first word is not reported as a unit.
  bool adFormat = format != "network" && format != "consent";
  if (adFormat && !unit.empty()) j[secondary ? "placement" : "unit"] = unit;
  if (!e.detail.empty()) j["detail"] = e.detail;
  return j;
}

}  // namespace tools
