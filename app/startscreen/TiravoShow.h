#pragma once
// The start screen's notices: the publication notice (company and software registration, replaced
// by the online game configuration's "isbn" once the SDK has started) and the health notice, each
// shown by its GeneralManager switch. The loading screen hides them at the first scene change.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Sticker {

class TiravoShow : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.TiravoShow";
    // Two lines: the rights holder and the software registration number.
    static inline const std::string kPublication =
        "Copyright holder: Glimmerfold Studio\nSoftware registration No.: GF-2026-0001";

    engine::Ref<engine::GameObject> tips;
    engine::Ref<engine::GameObject> isbn;

    void OnCreated() override;
    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Text* IsbnLabel() const;
};

// Shows its object one frame after the SDK is ready.
class ServerDataForGameWait : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.ServerDataForGameWait";
    engine::Ref<engine::GameObject> ui;
    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;
};

// The Chinese picture on a Chinese system, the other one elsewhere.
class SpriteChange : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.SpriteChange";
    std::string _img, _chImg;  // sprite resource paths
    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;
};

void RegisterStartScreenTypes();

}  // namespace Sticker
