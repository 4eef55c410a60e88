/*
 * Collects reset callbacks in a list built on first use and runs them in the order they were
 * registered.
 */
#include "app/statics.h"

#include <vector>

namespace game {

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void onResetStatics(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetStatics() {
  for (auto& r : resets()) r();
}

}  // namespace game
