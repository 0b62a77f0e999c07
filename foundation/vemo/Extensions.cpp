/*
 * Builds number and countdown texts and sets layers through whole object trees. The Format
 * overloads turn their value into plain digits and share Grouped for the commas; both
 * SetLayerRecursively overloads share SetLayer, where a null pointer means that no layer is
 * excluded.
 */
#include "foundation/vemo/Extensions.h"

#include <cstdio>

#include "engine/GameObject.h"

namespace Vemo {
namespace {

// Inserts "," between groups of three in a run of digits that may start with "-".
std::string Grouped(std::string digits) {
    const std::size_t first = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    // Works from the right, so an insertion never shifts the positions still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Counting from first keeps -123 from turning into -,123.
    for (std::size_t i = digits.size(); i > first + 3; i -= 3) digits.insert(i - 3, 1, ',');
    return digits;
}

void SetLayer(engine::GameObject& go, int layer, const int* excludeLayer) {
    if (!excludeLayer || go.layer() != *excludeLayer) go.SetLayer(layer);
    for (const auto& child : go.children()) SetLayer(*child, layer, excludeLayer);
}

}  // namespace

std::string Extensions::Format(std::int32_t i) { return Grouped(std::to_string(i)); }
std::string Extensions::Format(std::int64_t i) { return Grouped(std::to_string(i)); }

std::string Extensions::Format(float f) {
    if (!std::isfinite(f)) return std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity");
    const double rounded = std::round(static_cast<double>(f));
    char buffer[64];
    // A value such as -0.4 rounds to negative zero, which would print as "-0", so zero is replaced
    // by 0.0. The largest float has 39 digits and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded == 0 ? 0.0 : rounded);
    return Grouped(buffer);
}

std::string Extensions::ToTimer(std::int64_t seconds) {
    std::string text;
    if (seconds >= 86400) text += std::to_string(seconds / 86400) + "d ";
    text += std::to_string((seconds % 86400) / 3600) + "h ";
    text += std::to_string((seconds % 3600) / 60) + "m";
    // Leading zero units stay in the text: 59 gives "0h 0m 59s".
    if (seconds < 86400) text += " " + std::to_string(seconds % 60) + "s";
    return text;
}

void Extensions::SetLayerRecursively(engine::GameObject& go, int layer) { SetLayer(go, layer, nullptr); }

void Extensions::SetLayerRecursively(engine::GameObject& go, int layer, int excludeLayer) {
    SetLayer(go, layer, &excludeLayer);
}

}  // namespace Vemo
