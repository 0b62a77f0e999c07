#pragma once
// The friend ranking's panel. The platform gives no friend scores, so it has no behaviour; its
// layout values are the designer's.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace Sticker {

class RankInFriend : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.RankInFriend";

    engine::Ref<engine::RectTransform> RankBody;
    engine::Rect rect;
    float sx = 0, sy = 0, switht = 0, shight = 0;

    void Show() {}
    void ShowFriendsRank() {}
    void uploadFriendScore(int /*score*/, bool /*finish*/) {}

    void ReadFields(engine::FieldReader& fields) override;

private:
    bool _isShow = false;
};

}  // namespace Sticker
