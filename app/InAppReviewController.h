#pragma once
// Where the game could ask for a store review: the level calls Request each time a Normal level is
// won. It shows nothing; it only reads whether a request was already shown.
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class InAppReviewController : public Vemo::SceneSingleton<InAppReviewController> {
public:
    static constexpr const char* kTypeName = "Sticker.InAppReviewController";
    static constexpr const char* PrefsRequestReviewKey = "request_review";
    static void RegisterTypes();

    bool runRequestReview = true;

    // The stored flag (absent reads as false).
    static bool HasShownRequest();
    static void SetHasShownRequest(bool shown);
    bool IsSkipRequest() const { return !runRequestReview || HasShownRequest(); }

    void Request();

    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
