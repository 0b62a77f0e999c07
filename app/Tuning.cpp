/*
 * Gives each rank its event text and hands out the run's shared Tuning instance.
 */
#include "app/Tuning.h"

#include "engine/Engine.h"

namespace Sticker {

std::string_view Tuning::RankName(RANK rank) { return rank == RANK::FRIEND ? "FRIEND" : "WORLD"; }

Tuning& Tuning::GetInstance() { return engine::Engine::Current().RunLocal<Tuning>(); }

}  // namespace Sticker
