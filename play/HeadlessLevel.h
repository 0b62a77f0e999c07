#pragma once
// A level without the app around it, for tools and benchmarks: the types, sorting layers, UI
// system, secure store and the mode's chapter that the "Game" scene needs, then level n loaded
// and stepped until play has started and the board camera has framed the page. With `draw` the UI
// system draws headless into the game's 1242 x 2208 frame, so the layout is the game's own.
#include <cstdint>
#include <string_view>

namespace Sticker {

class GameController;

// Null when the scene does not load or play does not start within ten seconds. A Daily level is
// played on no calendar day: its progress is keyed by its number.
GameController* StartHeadlessNormalLevel(std::int64_t level, float step, bool draw = false);
// The same for level n of the mode with that id ("main", "premium", ...); null for an unknown id.
GameController* StartHeadlessLevel(std::string_view modeId, std::int64_t level, float step, bool draw = false);

}  // namespace Sticker
