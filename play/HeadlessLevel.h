#pragma once
// A level without the app around it, for tools and benchmarks: the types, sorting layers, UI
// system (no display), secure store and Normal chapter that the "Game" scene needs, then Normal
// level n loaded and stepped until play has started.
#include <cstdint>

namespace Sticker {

class GameController;

// Null when the scene does not load or play does not start within ten seconds.
GameController* StartHeadlessNormalLevel(std::int64_t level, float step);

}  // namespace Sticker
