/*
 * Recomputes the shown amount every frame but touches the text only on a change; with 100 stored
 * and 30 still to be added it shows 70.
 */
#include "foundation/kvt/PanelCurrency.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace Kvt {

void PanelCurrency::OnStarted() {
    image = gameObject().GetComponentInChildren<engine::Image>();
    OnFrame();
}

void PanelCurrency::OnFrame() {
    const std::int64_t shown = GetCurrentValue() - valueToBeAdded;
    if (shown == lastValue) return;
    lastValue = shown;
    if (valueText) valueText->text = Grouped(shown);
}

void PanelCurrency::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("valueText", valueText);
    fields.ReadRef("marker", marker);
}

std::string PanelCurrency::Grouped(std::int64_t value) {
    const bool negative = value < 0;
    // Digits of the magnitude, without negating the lowest value.
    std::string digits;
    // A do loop, so 0 still yields one digit. A negative value leaves negative remainders, flipped
    // digit by digit.
    do {
        const int d = static_cast<int>(value % 10);
        digits.insert(digits.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
        value /= 10;
    } while (value != 0);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 breaks with 6 and 3
        // left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace Kvt
