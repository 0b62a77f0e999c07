/*
 * Looks up menu texts by key and fills their placeholder.
 */
#include "menus/MenuText.h"

#include "foundation/framework/LanguageManager.h"

namespace Sticker::MenuText {

std::string Lang(std::string_view key) { return TiravoFramework::LanguageManager::Instance().GetText(key); }

std::string Format1(std::string text, const std::string& value) {
    // The 3 is the length of "{0}": "Level {0}" with "5" becomes "Level 5".
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace Sticker::MenuText
