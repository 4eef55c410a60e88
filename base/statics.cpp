#include "base/statics.h"

#include <vector>

#include "base/run_state.h"

namespace game {

namespace {
// Kept inside a function so the list exists at the first registration, whichever file makes it.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void onResetStatics(std::function<void()> reset) { resets().push_back(std::move(reset)); }

// Registered resets run after the record is fresh, in registration order.
void resetStatics() {
  resetRun();
  for (auto& r : resets()) r();
}

}  // namespace game
