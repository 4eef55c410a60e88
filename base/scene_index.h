#pragma once
// Build indices of the fourteen scenes. Code addresses scenes by these numbers, never by name.
namespace game::scene {

constexpr int Splash = 0;
constexpr int MainMenu = 1;
constexpr int Loading = 2;
constexpr int CakeBaking = 3;
constexpr int CupCakeBaking = 4;
constexpr int DonutBaking = 5;
constexpr int DonutDough = 6;
constexpr int DonutFrying = 7;
constexpr int DonutDecor = 8;
constexpr int MilkShake = 9;
constexpr int MiniGameDifference = 10;
constexpr int MiniGameMatchSame = 11;
constexpr int MiniGamePuzzle = 12;
constexpr int Party = 13;

}  // namespace game::scene
