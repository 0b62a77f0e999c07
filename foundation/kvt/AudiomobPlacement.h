#pragma once
// Placements of audio advertisements; nothing plays them in this game.
namespace Kvt {

enum class AudiomobPlacement { None = 0, InterstitialAdbreak = 1, PowerupCompass = 2, FreePrize = 3 };

}  // namespace Kvt
