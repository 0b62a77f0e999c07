/*
 * Converts bytes to padded Base64 and back with OpenSSL's EVP block calls, sizing each buffer
 * first and trimming it afterwards.
 */
#include "Base64.h"

#include <openssl/evp.h>

namespace devserver {

std::string Base64Encode(std::string_view bytes) {
    // Four characters per started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // The call also writes a closing NUL, which lands on the string's own terminator.
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock skips blanks and ignores padding; the game never sends either out of place.
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return std::nullopt;
    std::string out(3 * (text.size() / 4), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "TQ==" gives n = 3, less 2 leaves one byte.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}  // namespace devserver
