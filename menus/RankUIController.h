#pragma once
// The rank screen: keeps which ranking is chosen (world or friends) and turns the hub's show,
// hide and tab events into show and hide events for the two panels, by the rank types' names.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Sticker {

class RankInFriend;
class RankInWorld;

class RankUIController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.RankUIController";

    engine::Ref<RankInFriend> friendRank;
    engine::Ref<RankInWorld> worldRank;
    // The two tab objects; a tab event carries its object's name.
    engine::Ref<engine::GameObject> friendRankButton;
    engine::Ref<engine::GameObject> worldRankButton;
    std::string rankType;

    void Show();
    void Hide();
    void SwitchRank(const std::string& type);

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
