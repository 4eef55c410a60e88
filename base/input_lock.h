#pragma once
// Whether a panel holds the input of the current scene (the settings or recipe-selection panel is
// open): drag controllers and recipe scenes take no press while it does. The settings controller,
// which lives above the scenes, answers the question; with nobody to answer, the input is free.
namespace game {

struct InputLock {
  static inline bool (*query)() = nullptr;
  static bool held() { return query && query(); }
};

}  // namespace game
