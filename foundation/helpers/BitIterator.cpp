/*
 * Shifts one bit out of the mask per step, so mask 0b1010 gives 1, then 3.
 */
#include "foundation/helpers/BitIterator.h"

bool BitIterator::MoveNext() {
    if (m_Mask == 0) return false;
    bool set = false;
    while (!set) {
        ++m_Index;
        set = (m_Mask & 1u) != 0;
        m_Mask >>= 1;
    }
    return m_Index < 64;
}
