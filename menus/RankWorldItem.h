#pragma once
// One row of the world ranking (and the player's own row): medal or place, avatar, name and
// completed-level count. Names and counts come from other players, so they show as plain text.
#include <any>
#include <cstdint>
#include <optional>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "foundation/framework/TableViewCell.h"
#include "sdk/RankManager.h"

namespace Sticker {

class RankWorldItem : public TiravoFramework::TableViewCell {
public:
    static constexpr const char* kTypeName = "Sticker.RankWorldItem";
    using RankInfos = TiravoSDK::RankManager::RankInfos;

    engine::Ref<engine::Text> _rankNum;
    engine::Ref<engine::Image> _rankPic;
    engine::Ref<engine::RawImage> _userPic;
    engine::TexturePtr _default;  // the placeholder avatar
    engine::Ref<engine::Text> _userName;
    engine::Ref<engine::Text> _userGrade;

    using TiravoFramework::TableViewCell::SetData;
    void SetData(const std::any& data, std::int32_t index) override;
    // The player's own row; nothing is drawn without a record.
    void SetDataMySelf(const RankInfos* data, std::int32_t index);

    const std::optional<RankInfos>& Data() const { return _data; }
    // "100+" past the first hundred (and for a negative rank), else the number.
    static std::string RankText(std::int32_t rank);

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void Draw();
    engine::Routine LoadAvatar(std::string address, std::uint64_t drawing);

    std::optional<RankInfos> _data;
    std::int32_t _index = 0;
    engine::RoutineHandle avatarRoutine_;
    bool startedAvatar_ = false;  // holds an avatar routine's handle, ended or not
    // Counts drawings, so an avatar that lands after the row was recycled is dropped.
    std::uint64_t drawing_ = 0;
};

}  // namespace Sticker
