/*
 * Draws one ranking row from a record and loads its avatar through the shared image loader. List
 * cells enter through SetData and the player's own row through SetDataMySelf, which wraps the
 * record and takes the same path to Draw. Since a row can be reused for another player, each Draw
 * raises drawing_, and an avatar answer is applied only when its number still matches.
 */
#include "menus/RankWorldItem.h"

#include "engine/Resources.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/ImageLoder.h"

namespace Sticker {

std::string RankWorldItem::RankText(std::int32_t rank) {
    // 100 gives "100", 101 and -1 give "100+", and 0 gives "0".
    return rank > 100 || rank < 0 ? "100+" : std::to_string(rank);
}

void RankWorldItem::OnCreated() {
    // Player names may hold markup; it must show as typed.
    for (engine::Text* text : {_rankNum.Get(), _userName.Get(), _userGrade.Get()})
        if (text) text->supportRichText = false;
}

void RankWorldItem::OnRemoved() {
    // Clear is called on the loader shared through HttpManager, so a row that never started an
    // avatar leaves it alone.
    if (!startedAvatar_) return;
    if (avatarRoutine_.IsRunning()) StopRoutine(avatarRoutine_);
    TiravoFramework::HttpManager::Instance().GetImageLoder().Clear();
}

void RankWorldItem::SetData(const std::any& data, std::int32_t index) {
    TableViewCell::SetData(data, index);
    // The pointer form of any_cast gives null for another type instead of throwing, which empties
    // _data and makes Draw stop early.
    const auto* row = std::any_cast<RankInfos>(&data);
    _data = row ? std::optional<RankInfos>(*row) : std::nullopt;
    _index = index;
    Draw();
}

void RankWorldItem::SetDataMySelf(const RankInfos* data, std::int32_t index) {
    if (!data) return;
    SetData(std::any(*data), index);
}

void RankWorldItem::Draw() {
    // Counted before the empty check, so even a row that lost its record rejects avatars asked for
    // earlier. For example, a request made in drawing 4 is dropped once this makes it 5.
    ++drawing_;
    if (!_data) return;
    const RankInfos& row = *_data;
    // The placeholder goes in first; otherwise a reused row would show the previous player's
    // picture until the new one lands.
    if (engine::RawImage* avatar = _userPic.Get()) avatar->texture = _default;
    if (avatarRoutine_.IsRunning()) StopRoutine(avatarRoutine_);
    engine::Log::Info("_data.avatar : " + TiravoFramework::HttpManager::MaskIdentifiers(row.avatar));
    if (!row.avatar.empty()) {
        try {
            avatarRoutine_ = StartRoutine(LoadAvatar(row.avatar, drawing_));
            startedAvatar_ = true;
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("RankWorldItem.Draw avatar: ") + e.what());
        }
    }

    // Ranks 1 to 3 show a medal instead of a number: rank 2 loads "Rank/rank_02". Both branches
    // set the medal's active state, because the row may have shown the other kind before.
    if (row.rank >= 1 && row.rank <= 3) {
        if (engine::Image* medal = _rankPic.Get()) {
            medal->gameObject().SetActive(true);
            medal->sprite = engine::Sprite::Load("Rank/rank_0" + std::to_string(row.rank));
        }
        if (engine::Text* place = _rankNum.Get()) place->text.clear();
    } else {
        if (engine::Image* medal = _rankPic.Get()) medal->gameObject().SetActive(false);
        if (engine::Text* place = _rankNum.Get()) place->text = RankText(row.rank);
    }
    if (engine::Text* name = _userName.Get()) name->text = row.userName;
    if (engine::Text* grade = _userGrade.Get()) grade->text = row.value;
}

engine::Routine RankWorldItem::LoadAvatar(std::string address, std::uint64_t drawing) {
    // The loader keeps the web's rules (https, plain http only to loopback) and names its files
    // by a hash of the address alone.
    engine::Ref<RankWorldItem> self(this);
    TiravoFramework::HttpManager::Instance().GetImageLoder().GetTexture(
        address,
        TiravoFramework::ImageLoder::Callback([self, drawing](engine::TexturePtr texture) {
            RankWorldItem* row = self.Get();
            if (!row || row->drawing_ != drawing) return;
            if (engine::RawImage* avatar = row->_userPic.Get()) avatar->texture = std::move(texture);
        }),
        true, true);
    co_return;
}

void RankWorldItem::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("_rankNum", _rankNum);
    fields.ReadRef("_rankPic", _rankPic);
    fields.ReadRef("_userPic", _userPic);
    if (fields.Has("_default")) {
        engine::SpritePtr picture = engine::Sprite::Load(fields.Get<std::string>("_default", ""));
        _default = picture ? picture->texture : nullptr;
    }
    fields.ReadRef("_userName", _userName);
    fields.ReadRef("_userGrade", _userGrade);
}

}  // namespace Sticker
