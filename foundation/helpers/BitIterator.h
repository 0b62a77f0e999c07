#pragma once
// Walks the indices of the set bits of a mask (object layers, mostly), lowest first.
//
//   for (int layer : BitIteratorExtension::IterateBitIndices(mask)) ...
//
// or, as an enumerator: while (it.MoveNext()) use(it.Current()).
#include <cstdint>

class BitIterator {
public:
    // A signed 32-bit mask is widened with its sign, so -1 also sets bits 32 to 63.
    explicit BitIterator(std::int32_t mask) : m_Mask(static_cast<std::uint64_t>(static_cast<std::int64_t>(mask))) {}
    explicit BitIterator(std::uint32_t mask) : m_Mask(mask) {}
    explicit BitIterator(std::int64_t mask) : m_Mask(static_cast<std::uint64_t>(mask)) {}
    explicit BitIterator(std::uint64_t mask) : m_Mask(mask) {}

    // The enumerator is a copy of the iterator.
    BitIterator GetEnumerator() const { return *this; }
    // Steps to the next set bit; false when none is left.
    bool MoveNext();
    int Current() const { return m_Index; }

    // Range-for support.
    struct End {};
    class Iterator;
    Iterator begin() const;
    End end() const { return {}; }

private:
    std::uint64_t m_Mask;  // bits not yet visited; the next candidate is bit 0
    int m_Index = -1;      // the bit reached; -1 before the first step
};

class BitIterator::Iterator {
public:
    explicit Iterator(BitIterator it) : it_(it) { more_ = it_.MoveNext(); }
    int operator*() const { return it_.Current(); }
    Iterator& operator++() {
        more_ = it_.MoveNext();
        return *this;
    }
    bool operator!=(End) const { return more_; }

private:
    BitIterator it_;
    bool more_;
};

inline BitIterator::Iterator BitIterator::begin() const { return Iterator(*this); }

class BitIteratorExtension {
public:
    BitIteratorExtension() = delete;
    static BitIterator IterateBitIndices(std::int32_t mask) { return BitIterator(mask); }
};
