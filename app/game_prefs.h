#pragma once
// The stored switches: "Sound" and "Music" in the game's preference store.
// Values: 0 never set (treated as on), 1 off, 2 on.
namespace game {

class _GamePrefs {
 public:
  static int GetSound();
  static void SetSound(int value);
  static int GetMusic();
  static void SetMusic(int value);

  static constexpr int kNeverSet = 0;
  static constexpr int kOff = 1;
  static constexpr int kOn = 2;
};

}  // namespace game
