#pragma once
// What the compliance panel tests share: the SDK started against the development server (with its
// data folder), the open panels found on the dialog canvas, and the toasts on the alert canvas.
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/GameObject.h"
#include "foundation/framework/Alert.h"
#include "foundation/framework/AlertLoading.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/GI.h"
#include "engine/ui/Canvas.h"
#include "sdk/SDKEvent.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/panels/PanelParts.h"
#include "support/DevServer.h"

namespace sdk_test {

class PanelTest : public SdkTest {
protected:
    PanelTest() : server("", std::string(GLIMMER_CONTENT_DIR) + "/dataserver") {
        TiravoFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
        TiravoFramework::FrameworkConfig::DataUrl = server.BaseUrl();
        TiravoSDK::SDKEvent::InitComplete().Add([this] { ++initComplete; }, this);
        TiravoSDK::RegisterPanelTypes();
    }
    // The start-up chain up to its end (the login data as the server gives it).
    void StartSdk() {
        TiravoSDK::TQ::Init();
        ASSERT_TRUE(Pump([&] { return initComplete > 0; }));
    }

    // The open dialog of this type, the newest first.
    template <typename T> static T* Open() {
        auto* canvas = TiravoFramework::GI::DialogMgr().DialogCanvas();
        if (!canvas) return nullptr;
        auto& t = canvas->transform();
        for (int i = t.childCount() - 1; i >= 0; --i)
            if (auto* d = t.GetChild(i).gameObject().GetComponent<T>(); d) return d;
        return nullptr;
    }
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        auto* canvas = TiravoFramework::GI::Alert().AlertCanvas();
        if (!canvas) return out;
        for (int i = 0; i < canvas->transform().childCount(); ++i)
            if (auto* a = canvas->transform().GetChild(i).gameObject().GetComponent<TiravoFramework::Alert>(); a && a->messageText())
                out.push_back(a->messageText()->text);
        return out;
    }
    static bool LoadingShown() {
        auto* panel = TiravoFramework::GI::Alert().loadingPanel();
        return panel && panel->gameObject().activeSelf();
    }

    test::DevServer server;
    int initComplete = 0;
};

}  // namespace sdk_test
