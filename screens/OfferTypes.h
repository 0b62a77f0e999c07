#pragma once
// The ad break, the three offers and the premium chest as scene-data types.
namespace Sticker::UI {

void RegisterOfferTypes();

}  // namespace Sticker::UI
