/*
 * Resolves a compliance panel to a resource path by first tying it to its configurable path and
 * two built-in ones, then choosing among the three from settings and a reference resolution read
 * afresh on each call.
 */
#include "sdk/SDKConfig.h"

#include "foundation/framework/FrameworkConfig.h"

namespace TiravoSDK {

std::string SDKConfig::PanelPath(SDKPanel panel) {
    struct Choice {
        const std::string* configured;
        const char* portrait;
        const char* landscape;
    };
    const Choice choice = [&]() -> Choice {
        switch (panel) {
            case SDKPanel::Privacy:
                return {&PrivacyPanel, "SDKPrefabs/Privacy/PrivacyPPanel", "SDKPrefabs/Privacy/PrivacyLSPanel"};
            case SDKPanel::PrivacyConfirm:
                return {&PrivacyConfirmPanel, "SDKPrefabs/Privacy/PrivacyConfirmPPanel", "SDKPrefabs/Privacy/PrivacyConfirmLSPanel"};
            case SDKPanel::PrivacyDetail:
                return {&PrivacyDetailPanel, "SDKPrefabs/Privacy/PrivacyDetailPPanel", "SDKPrefabs/Privacy/PrivacyDetailLSPanel"};
            case SDKPanel::TermsDetail:
                return {&TermsDetailPanel, "SDKPrefabs/Privacy/TermsDetailPPanel", "SDKPrefabs/Privacy/TermsDetailLSPanel"};
            case SDKPanel::Age: return {&AgePanel, "SDKPrefabs/Age/AgePPanel", "SDKPrefabs/Age/AgeLSPanel"};
            case SDKPanel::RealName:
                return {&RealNamePanel, "SDKPrefabs/RealName/RealNamePPanel", "SDKPrefabs/RealName/RealNameLSPanel"};
        }
        // Reached only by a value outside the enum: it yields PrivacyPanel if that is set,
        // otherwise an empty path.
        return {&PrivacyPanel, "", ""};
    }();
    // A configured path wins for both screen shapes.
    if (!choice.configured->empty()) return *choice.configured;
    const auto& resolution = TiravoFramework::FrameworkConfig::ReferenceResolution;
    // Only strictly wider counts as landscape: 1920 x 1080 does, while 1080 x 1920 and a square
    // 1080 x 1080 take the portrait path.
    return resolution.x > resolution.y ? choice.landscape : choice.portrait;
}

}  // namespace TiravoSDK
