#pragma once

#include <QtCore/QtGlobal>

// The seeded multiply-fold hash of the keyed collections and the XML id index: keys are hashed on every look-up.
namespace com::keyhash {

inline constexpr quint64 kOdd1 = 0xa0761d6478bd642full;
inline constexpr quint64 kOdd2 = 0xe7037ed1a0b428dbull;

/** The two halves of a 128-bit product, folded. */
inline quint64 mix(quint64 a, quint64 b) noexcept
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return quint64(product) ^ quint64(product >> 64);
}

/** The state before the first block of a key of `length` units. */
inline quint64 start(quint64 seed, quint64 length) noexcept
{
    return seed ^ (length * 0x9e3779b97f4a7c15ull);
}

/** The state after one block of up to eight bytes. */
inline quint64 step(quint64 hash, quint64 block) noexcept
{
    return mix(block ^ kOdd1, hash ^ kOdd2);
}

} // namespace com::keyhash
