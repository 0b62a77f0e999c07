// The consent flow opens its panels as framework dialogs: OK goes on, anything else asks again
// with the confirmation; a panel whose template is missing counts as closed without a result.
#include <any>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/FrameworkUiTypes.h"
#include "foundation/framework/GI.h"
#include "sdk/SDKConfig.h"
#include "sdk/TQSDKManager.h"
#include "support/TestEngine.h"

namespace {

using TiravoFramework::Dialog;
using TiravoFramework::UIResult;
using TiravoSDK::SDKConfig;
using TiravoSDK::SDKPanel;

// Walks the consent flow with bare panels that hold just a RectTransform and a Dialog. The
// constructor registers a template for both privacy panels; a test starts the flow, finds the open
// dialog by its path with Open, and closes it with Answer, which moves the flow on. The real-name
// case points the configuration at a path without a template instead.
struct ConsentPanelTest : ::testing::Test {
    testing_support::TestEngine t;
    std::optional<bool> agreed;

    ConsentPanelTest() {
        // The templates below name the Dialog type, so the types are registered before a template
        // is read.
        TiravoFramework::RegisterUiTypes();
        for (SDKPanel panel : {SDKPanel::Privacy, SDKPanel::PrivacyConfirm}) {
            const std::string path = SDKConfig::PanelPath(panel);
            auto json = nlohmann::ordered_json::parse(R"({"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "TiravoFramework.Dialog"}]})");
            engine::Resources::RegisterTemplate(path, engine::Resources::ReadTemplate(json, path));
        }
    }
    static Dialog* Open(SDKPanel panel) {
        auto& canvas = TiravoFramework::GI::DialogMgr().DialogCanvas()->transform();
        const std::string path = SDKConfig::PanelPath(panel);
        // Searching from the last child back finds the newest dialog when several share a path.
        for (int i = canvas.childCount() - 1; i >= 0; --i)
            if (auto* d = canvas.GetChild(i).gameObject().GetComponent<Dialog>(); d && d->DialogPath == path) return d;
        return nullptr;
    }
    static void Answer(Dialog* d, std::optional<UIResult> result) {
        ASSERT_NE(d, nullptr);
        // Without a result the dialog keeps the one it has, which is how a plain close is played.
        if (result) d->Result = *result;
        d->Close(false);
    }
};

TEST_F(ConsentPanelTest, OkOnThePrivacyPanelAgreesAndAnythingElseAsksForConfirmation) {
    TiravoSDK::TQSDKManager::Instance().ShowPrivacy([this](bool ok) { agreed = ok; });
    Answer(Open(SDKPanel::Privacy), UIResult::OK);
    EXPECT_EQ(agreed, true);

    agreed.reset();
    TiravoSDK::TQSDKManager::Instance().ShowPrivacy([this](bool ok) { agreed = ok; });
    // Closing without a result must not answer the caller yet: agreed stays empty until the
    // confirmation panel is cancelled, and only then becomes false.
    Answer(Open(SDKPanel::Privacy), std::nullopt);  // closed with no result
    EXPECT_FALSE(agreed.has_value());
    Answer(Open(SDKPanel::PrivacyConfirm), UIResult::Cancel);
    EXPECT_EQ(agreed, false);
}

TEST_F(ConsentPanelTest, AMissingPanelTemplateCountsAsClosedWithoutAResult) {
    // The panel path is static and outlives the test, so it is put back at the end.
    const std::string configured = SDKConfig::RealNamePanel;
    SDKConfig::RealNamePanel = "SDKPrefabs/RealName/NoSuchPanel";
    bool passed = false;
    TiravoSDK::TQSDKManager::Instance().ShowRealName([&] { passed = true; });
    EXPECT_TRUE(passed);
    EXPECT_TRUE(t.log().Contains("cannot be shown: not find dialog SDKPrefabs/RealName/NoSuchPanel"));
    EXPECT_FALSE(TiravoFramework::GI::DialogMgr().HasDialog());
    SDKConfig::RealNamePanel = configured;
}

}  // namespace
