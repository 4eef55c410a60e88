#pragma once
// Each game folder registers the component types its scene files may name (defined in that folder's
// register.cpp); the game's installation calls them all once per process.
namespace game {

void registerAppComponents();
void registerAdsComponents();
void registerKitComponents();
void registerRecipeComponents();
void registerMinigameComponents();

}  // namespace game
