#pragma once
// Standard Base64 (with padding), as the game encodes its cloud archives and rank contents.
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

std::string Base64Encode(std::string_view bytes);
// Nothing when the text is not well-formed Base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace devserver
