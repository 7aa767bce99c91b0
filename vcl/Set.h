/*
 * Stores a set of enumeration values as bits of one 32-bit word, so union, difference,
 * intersection and comparison are single bit operations. Include and Exclude change the set in
 * place, while the operators return a new one.
 */
#pragma once
// A small set of enumeration values, as the class library's set types (font styles, border icons,
// dialog buttons, shift state) are.
#include <cstdint>
#include <initializer_list>

template <class E> class TSet {
public:
    constexpr TSet() = default;
    // Not explicit, so a single value can be passed where a set is wanted.
    constexpr TSet(E value)
        : FBits(Bit(value))
    {
    }
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            FBits |= Bit(v);
    }

    constexpr bool Contains(E value) const { return (FBits & Bit(value)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E value)
    {
        FBits |= Bit(value);
        return *this;
    }
    constexpr TSet& Exclude(E value)
    {
        FBits &= ~Bit(value);
        return *this;
    }
    constexpr uint32_t Bits() const { return FBits; }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }

    static constexpr TSet FromBits(uint32_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }

private:
    // The value must lie between 0 and 31, as a larger shift is undefined. Values 2 and 3 give
    // bits 4 and 8, so a set of both holds 12.
    static constexpr uint32_t Bit(E value) { return uint32_t(1) << static_cast<unsigned>(value); }
    uint32_t FBits = 0;
};
