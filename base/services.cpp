/*
 * Holds the one Services object, built on the first call.
 */
#include "base/services.h"

#include "engine/prefs/pref_store.h"

namespace game {

Services& Services::get() {
  static Services s;
  return s;
}

}  // namespace game
