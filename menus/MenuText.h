#pragma once
// The menus' texts: a language entry, and a text whose "{0}" is filled with a value.
#include <string>
#include <string_view>

namespace Sticker::MenuText {

std::string Lang(std::string_view key);
// The first "{0}" replaced; a text without one stays as it is.
std::string Format1(std::string text, const std::string& value);

}  // namespace Sticker::MenuText
