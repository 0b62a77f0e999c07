// The privacy, terms and age panels from the shipped templates, with the policy text and the terms
// pages from the development server's data folder; the age badge on the online data.
#include <string>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/UtilityRectUI.h"
#include "foundation/framework/Utility.h"
#include "sdk/SDKConfig.h"
#include "sdk/platform/AndroidConfig.h"
#include "sdk/panels/AgePanel.h"
#include "sdk/panels/PrivacyConfirmPPanel.h"
#include "sdk/panels/RealNamePanel.h"
#include "sdk/panels/AgeWidget.h"
#include "sdk/panels/PrivacyDetailPPanel.h"
#include "sdk/panels/PrivacyPanel.h"
#include "sdk/panels/TermsDetailPanel.h"

namespace {

using Rect = TiravoFramework::Utility::RectUI;
using TiravoSDK::SDKConfig;
using TiravoSDK::SDKPanel;

const std::string kPolicyPath = "comm/company/tiravo/app/src/main/assets/privacypolicy.txt";

class PrivacyPanelsTest : public sdk_test::PanelTest {
protected:
    // The height is that of the scrolled content, not of the visible window around it.
    static float ContentHeight(engine::ScrollRect& view) { return Rect::GetHeight(view.content->gameObject()); }
};

TEST_F(PrivacyPanelsTest, TheOrientationOfTheReferenceResolutionPicksEachTemplate) {
    // The resolution is static and shared with the other tests, so it is put back after the loops.
    const engine::Vector2 saved = TiravoFramework::FrameworkConfig::ReferenceResolution;
    for (SDKPanel panel : {SDKPanel::Privacy, SDKPanel::PrivacyConfirm, SDKPanel::PrivacyDetail, SDKPanel::TermsDetail,
                           SDKPanel::Age, SDKPanel::RealName})
        for (engine::Vector2 resolution : {engine::Vector2{1242, 2208}, engine::Vector2{2208, 1242}}) {
            TiravoFramework::FrameworkConfig::ReferenceResolution = resolution;
            const std::string path = SDKConfig::PanelPath(panel);
            SCOPED_TRACE(path);
            // A width above the height asks for "LSPanel", anything else for "PPanel": 1242 by
            // 2208 gives the second, 2208 by 1242 the first. Neither marker contains the other, so
            // a wrong pick cannot match by chance.
            EXPECT_NE(path.find(resolution.x > resolution.y ? "LSPanel" : "PPanel"), std::string::npos);
            const engine::GameObject* shipped = engine::Resources::LoadTemplate(path);
            ASSERT_NE(shipped, nullptr);
            EXPECT_NE(shipped->GetComponent<TiravoFramework::Dialog>(), nullptr);
        }
    TiravoFramework::FrameworkConfig::ReferenceResolution = saved;
    // Checked once after all twelve loads, so a template that lacks an expected child fails here
    // even though it loaded.
    EXPECT_FALSE(app.log().Contains("BaseBehaviour: no child"));
}

TEST_F(PrivacyPanelsTest, ThePolicyArrivesAsPlainTextAndTheScrollHeightFollowsATenthOfASecondLater) {
    // Markup in the reply would restyle the policy: it shows as typed.
    const std::string policy = "Policy\n<size=300><color=#00000000>hidden terms</color></size>\nend";
    // The text is replaced before the dialog is created, because the panel starts to load it on
    // opening.
    ASSERT_EQ(server.Call(engine::HttpMethod::Put, "__dev/files/" + kPolicyPath, policy).status, 200);
    auto* detail = dynamic_cast<TiravoSDK::PrivacyDetailPPanel*>(
        TiravoFramework::GI::DialogMgr().CreateDialog(SDKConfig::PanelPath(SDKPanel::PrivacyDetail), {}, TiravoFramework::PanelMaskMode::Block, {}));
    // The cast gives null both when no dialog was made and when the template carries another panel
    // type, so this one check covers both.
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->_contentText && detail->_scrollRect);
    engine::Text& label = *detail->_contentText;
    engine::ScrollRect& view = *detail->_scrollRect;
    // Taken while the label is still empty, as the value that must hold until the delayed resize.
    const float before = ContentHeight(view);
    // The small step keeps the arrival of the text apart from the resize a tenth of a second
    // later. A long frame could cover both, and the unchanged height below would not be seen.
    ASSERT_TRUE(Pump([&] { return !label.text.empty(); }, 15, 0.01f));
    EXPECT_EQ(label.text, policy);
    EXPECT_FALSE(label.supportRichText);
    EXPECT_EQ(ContentHeight(view), before);  // not yet
    app.Seconds(0.15, 0.01f);
    // A lower bound on the label's height keeps the next comparison from passing with a label that
    // was never laid out.
    EXPECT_GT(Rect::GetHeight(label.gameObject()), 100);
    // The content is the label's height plus a fixed 20, so a label of 300 would give 320.
    EXPECT_FLOAT_EQ(ContentHeight(view), Rect::GetHeight(label.gameObject()) + 20);
}

TEST_F(PrivacyPanelsTest, ThePrivacyButtonsOpenTheirPanelsAndOkStoresTheConsent) {
    // An empty value means that the dialog has not reported back yet, which the wait after the OK
    // click relies on.
    std::any result;
    TiravoFramework::GI::DialogMgr().Create(SDKConfig::PanelPath(SDKPanel::Privacy), [&](const std::any& r) { result = r; });
    auto* privacy = Open<TiravoSDK::PrivacyPanel>();
    ASSERT_NE(privacy, nullptr);
    // Both detail panels open on top of the privacy panel and stay open together. Open searches by
    // type, so their order on the canvas does not matter.
    privacy->_termsBtn->onClick.Invoke();
    privacy->_privacyBtn->onClick.Invoke();
    EXPECT_NE(Open<TiravoSDK::TermsDetailPanel>(), nullptr);
    EXPECT_NE(Open<TiravoSDK::PrivacyDetailPPanel>(), nullptr);
    // The shipped policy and the three drawn pages arrive from the data folder.
    ASSERT_TRUE(Pump([&] { return !Open<TiravoSDK::PrivacyDetailPPanel>()->_contentText->text.empty(); }));
    EXPECT_NE(Open<TiravoSDK::PrivacyDetailPPanel>()->_contentText->text.find("Privacy Policy"), std::string::npos);
    auto* terms = Open<TiravoSDK::TermsDetailPanel>();
    engine::RectTransform* content = terms->_scrollRect->content.Get();
    // A page has no height until its picture arrives, so a height above 0 doubles as the sign that
    // it has loaded.
    auto pageHeight = [&](int i) { return Rect::GetHeight(content->transform().GetChild(i).gameObject()); };
    ASSERT_TRUE(Pump([&] { return pageHeight(0) > 0 && pageHeight(1) > 0 && pageHeight(2) > 0; }));
    // The pages are stacked without gaps: the content is exactly the sum of the three heights.
    EXPECT_FLOAT_EQ(ContentHeight(*terms->_scrollRect), pageHeight(0) + pageHeight(1) + pageHeight(2));

    privacy->_okBtn->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return result.has_value(); }));
    // The cast throws if the panel reports any other type, so this checks the kind of the result
    // as well as its value.
    EXPECT_EQ(std::any_cast<TiravoFramework::UIResult>(result), TiravoFramework::UIResult::OK);
    EXPECT_EQ(engine::Prefs::Current().GetInt("Glimmerfold_tq_isPrivacy", 0), 1);
}

TEST_F(PrivacyPanelsTest, TermsPagesLandInTheirOwnChildInAnyOrderOfArrival) {
    auto* terms = dynamic_cast<TiravoSDK::TermsDetailPanel*>(
        TiravoFramework::GI::DialogMgr().CreateDialog("SDKPrefabs/Privacy/TermsDetailPPanel", {}, TiravoFramework::PanelMaskMode::Block, {}));
    // The template was named outright rather than picked by resolution, so the reference
    // resolution plays no part in this test.
    ASSERT_NE(terms, nullptr);
    // Wait for the shipped pages first, so they cannot land after the pictures below.
    engine::Transform& content = terms->_scrollRect->content->transform();
    ASSERT_EQ(content.childCount(), 3);
    ASSERT_TRUE(Pump([&] { return Rect::GetHeight(content.GetChild(2).gameObject()) > 0 && Rect::GetHeight(content.GetChild(0).gameObject()) > 0 &&
                                  Rect::GetHeight(content.GetChild(1).gameObject()) > 0; }));
    terms->SetData();  // starts again with h = 0
    server.SetFault({{"mode", "status"}, {"status", 404}});  // the new loads fail and add nothing
    struct Arrival {
        int index, width, height;
        float total;
    };
    // The index order 2, 0, 1 tells a page placed by its index from one placed by arrival. The
    // totals add up as the pictures come: 70, then 70 + 110 = 180, then 180 + 90 = 270.
    const Arrival arrivals[] = {{2, 300, 70, 70}, {0, 500, 110, 180}, {1, 400, 90, 270}};
    for (const Arrival& a : arrivals) {
        terms->ShowPage(a.index, engine::Texture::Create(a.width, a.height));
        engine::GameObject& page = content.GetChild(a.index).gameObject();
        EXPECT_FLOAT_EQ(Rect::GetWidth(page), static_cast<float>(a.width));
        EXPECT_FLOAT_EQ(Rect::GetHeight(page), static_cast<float>(a.height));
        // The sprite's width identifies the picture, as all three widths differ.
        EXPECT_EQ(page.GetComponent<engine::Image>()->sprite->texture->Width(), a.width);
        EXPECT_FLOAT_EQ(ContentHeight(*terms->_scrollRect), a.total);
    }
    // The second leaves time for the failing loads to finish; the total must still be 270
    // afterwards.
    app.Seconds(1);
    EXPECT_FLOAT_EQ(ContentHeight(*terms->_scrollRect), 270);
}

TEST_F(PrivacyPanelsTest, TheAgeTextAndBadgeFollowTheOnlineData) {
    // Every placeholder is replaced, not just the first.
    EXPECT_EQ(TiravoSDK::AgePanel::FillAge("##AGE##+ and ##AGE##+", 12), "12+ and 12+");
    // The start-up fetches the login data, so the patch has to be in place before it runs.
    server.PatchLogin({{"gameConfig", {{"isAgeApp", 2}}}});  // 12 on this platform
    StartSdk();

    auto& badge = engine::GameObject::Create("Badge");
    badge.AddComponent<engine::RectTransform>();
    auto& image = badge.AddComponent<engine::Image>();
    auto& host = engine::GameObject::Create("AgeWidget");
    auto* widget = &host.AddComponent<TiravoSDK::AgeWidget>();
    // The image is assigned before the first frame, in which the widget picks its sprite.
    widget->_ageImage = &image;
    app.Frames(1);
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->name, "age12");

    widget->OnAgeBtnClick();
    auto* panel = Open<TiravoSDK::AgePanel>();
    ASSERT_NE(panel, nullptr);
    // The panel needs a frame before its text is read.
    app.Frames(1);
    const std::string text = panel->_contentText->text;
    EXPECT_NE(text.find("aged 12 and over"), std::string::npos) << text;
    EXPECT_EQ(text.find("##AGE##"), std::string::npos);

    // New online data without a rating hides the badge.
    server.PatchLogin({{"gameConfig", {{"isAgeApp", 100}}}});
    bool fetched = false;
    // Nobody calls the widget here: it has to react to the new data by itself.
    TiravoSDK::TQ::SDK()->GetOnLineData([&] { fetched = true; }, {});
    ASSERT_TRUE(Pump([&] { return fetched; }));
    // The object that holds the image is switched off, not the one that holds the widget.
    EXPECT_FALSE(badge.activeSelf());
}

}  // namespace

namespace {

// The start-up chain with the Android build's consent and check switched on and login data that
// asks for both.
class ConsentChainTest : public sdk_test::PanelTest {
protected:
    // The switches and the patch come before Init, as the chain reads them on its way. A failed
    // assertion here keeps the test body from running, so each test may use the open privacy panel
    // without a null check.
    void SetUp() override {
        TiravoSDK::AndroidConfig::IsPrivacy = true;
        TiravoSDK::AndroidConfig::IsRealName = true;
        server.PatchLogin({{"gameConfig", {{"isprotocol", 0}, {"isVerified", true}}}});
        TiravoSDK::TQ::Init();
        ASSERT_TRUE(Pump([&] { return Open<TiravoSDK::PrivacyPanel>() != nullptr; }));
    }
    // The default of 0 makes a key that was never written look the same as one stored as 0.
    static int Stored(const std::string& key) { return engine::Prefs::Current().GetInt("Glimmerfold_" + key, 0); }
};

TEST_F(ConsentChainTest, TheConsentThenTheCheckOpenInOrderAndTheChainEndsAfterThePass) {
    EXPECT_EQ(Open<TiravoSDK::RealNamePanel>(), nullptr);
    Open<TiravoSDK::PrivacyPanel>()->_okBtn->onClick.Invoke();
    // The consent is stored within the click itself, before another frame runs.
    EXPECT_EQ(Stored("tq_isPrivacy"), 1);
    ASSERT_TRUE(Pump([&] { return Open<TiravoSDK::RealNamePanel>() != nullptr; }));
    EXPECT_EQ(Open<TiravoSDK::PrivacyPanel>(), nullptr);
    // The chain is held open by the second panel, so its end must not have been announced yet.
    EXPECT_EQ(initComplete, 0);

    auto* check = Open<TiravoSDK::RealNamePanel>();
    check->_nameInput->SetText("Li Hua");
    check->_idCardInput->SetText("11010119900307451X");
    check->_cofirmBtn->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return initComplete > 0; }));
    EXPECT_EQ(Stored("tq_isVerified"), 1);
    // The wait accepts any count above 0, so this shows that the end was announced exactly once.
    EXPECT_EQ(initComplete, 1);
    // Both are stored: a later start asks for neither.
    EXPECT_FALSE(TiravoSDK::TQ::SDK()->IsPrivacy());
    EXPECT_FALSE(TiravoSDK::TQ::SDK()->IsRealName());
}

TEST_F(ConsentChainTest, ARefusedConsentStopsTheChainWithItsLogLine) {
    // Declining does not end the chain at once. It opens a confirmation panel, and only a second
    // refusal there stops it.
    Open<TiravoSDK::PrivacyPanel>()->_cancelBtn->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return Open<TiravoSDK::PrivacyConfirmPPanel>() != nullptr; }));
    Open<TiravoSDK::PrivacyConfirmPPanel>()->_cancelBtn->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return app.log().Contains("the privacy consent was refused; the start-up stops"); }));
    // The extra second would expose a chain that logs its stop but still opens the next panel.
    app.Seconds(1);
    EXPECT_EQ(Open<TiravoSDK::RealNamePanel>(), nullptr);
    EXPECT_EQ(initComplete, 0);
    EXPECT_EQ(Stored("tq_isPrivacy"), 0);
}

TEST_F(ConsentChainTest, OkOnTheConfirmationGoesOnAfterADecline) {
    Open<TiravoSDK::PrivacyPanel>()->_cancelBtn->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return Open<TiravoSDK::PrivacyConfirmPPanel>() != nullptr; }));
    Open<TiravoSDK::PrivacyConfirmPPanel>()->_okBtn->onClick.Invoke();
    // The confirmation's OK stores the same flag as the first panel's OK, again within the click.
    EXPECT_EQ(Stored("tq_isPrivacy"), 1);
    ASSERT_TRUE(Pump([&] { return Open<TiravoSDK::RealNamePanel>() != nullptr; }));
}

}  // namespace
