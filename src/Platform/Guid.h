#pragma once
// 128-bit identifiers for items and heroes. The text form is the save file's: 32 lower-case hex digits
// in groups 8-4-4-4-12, byte i written as hex pair i. New ids come from a generator the caller passes,
// so a seeded world makes the same ids on every run; nothing here draws from a global source.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    friend bool operator==(const Guid&, const Guid&) = default;

    bool IsEmpty() const { return *this == Guid{}; }
    std::string ToString() const;
    std::uint32_t FirstWordLittleEndian() const;

    static Guid Empty() { return Guid{}; }
    // The 36-character form in any letter case; throws std::invalid_argument quoting the text.
    static Guid Parse(std::string_view text);

    // A version-4 (random) GUID. Each draw of `gen` gives whole bytes, lowest first, so the bytes
    // follow from the generator's output alone and not from a library's distribution code.
    template <class Gen>
    static Guid NewRandom(Gen& gen);
};

template <class Gen>
Guid Guid::NewRandom(Gen& gen) {
    using Result = std::make_unsigned_t<typename Gen::result_type>;
    constexpr Result kMax = static_cast<Result>(Gen::max());
    static_assert(Gen::min() == 0 && (kMax & static_cast<Result>(kMax + 1)) == 0,
                  "Guid::NewRandom needs a generator whose every output bit is uniform (range 0 .. 2^k-1)");
    constexpr int kBytesPerDraw = std::bit_width(kMax) / 8;
    static_assert(kBytesPerDraw >= 1, "Guid::NewRandom needs at least 8 random bits per draw");

    Guid guid;
    std::size_t next = 0;
    while (next < guid.bytes.size()) {
        Result draw = static_cast<Result>(gen());
        for (int i = 0; i < kBytesPerDraw && next < guid.bytes.size(); ++i) {
            guid.bytes[next++] = static_cast<std::uint8_t>(draw & 0xFF);
            if constexpr (sizeof(Result) > 1) draw = static_cast<Result>(draw >> 8);
        }
    }
    guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);  // version 4
    guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}

}  // namespace platform

template <>
struct std::hash<platform::Guid> {
    std::size_t operator()(const platform::Guid& guid) const noexcept;
};
