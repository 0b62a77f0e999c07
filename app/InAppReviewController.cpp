/*
 * Ties the stored review flag in SecurePrefs to the runRequestReview switch from the scene data;
 * Request, the entry point, changes neither of them.
 */
#include "app/InAppReviewController.h"

#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker {

void InAppReviewController::RegisterTypes() { engine::TypeRegistry::Register<InAppReviewController>(kTypeName); }

void InAppReviewController::ReadFields(engine::FieldReader& fields) { fields.Read("runRequestReview", runRequestReview); }

bool InAppReviewController::HasShownRequest() { return Vemo::SecurePrefs::GetBool(PrefsRequestReviewKey); }

// Request does not call this, so the flag changes only when other code sets it.
void InAppReviewController::SetHasShownRequest(bool shown) { Vemo::SecurePrefs::SetBool(PrefsRequestReviewKey, shown); }

void InAppReviewController::Request() {
    // No prompt in this game: the flag is only read.
    if (runRequestReview) (void)HasShownRequest();
}

}  // namespace Sticker
