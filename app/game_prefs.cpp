#include "app/game_prefs.h"

#include "app/game.h"
#include "engine/prefs/pref_store.h"

namespace game {

namespace {
// Without a store (a controller used outside an installed game) every key reads as never set.
int get(const char* key) {
  auto& prefs = Services::get().prefs;
  return prefs ? prefs->getInt(key) : 0;
}
void set(const char* key, int value) {
  if (auto& prefs = Services::get().prefs) prefs->setInt(key, value);
}
}  // namespace

int _GamePrefs::GetSound() { return get("Sound"); }
void _GamePrefs::SetSound(int value) { set("Sound", value); }
int _GamePrefs::GetMusic() { return get("Music"); }
void _GamePrefs::SetMusic(int value) { set("Music", value); }

}  // namespace game
