#pragma once
// The age badge a screen carries (placed by its scene data): the SDK picture "age" + the age, or
// hidden for age 0; renewed when online data arrives. Its button opens the age panel.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/DataStruct.h"

namespace TiravoSDK {

class AgeWidget : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoSDK.AgeWidget";

    engine::Ref<engine::Image> _ageImage;
    engine::Ref<engine::Button> _ageBtn;

    void OnCreated() override;
    void OnStarted() override { SetData(); }
    void OnRemoved() override;
    void SetData();
    void OnAgeBtnClick();
    void OnlineDataSuc(const DataStruct::LoginData& loginData);
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace TiravoSDK
