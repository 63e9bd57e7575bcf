// A second reading of the field rules, written for plainness rather than speed, for the fuzzer
// to hold the real conversions against: split the text into its parts, check each part, and only
// then work out the value, in 64 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plain
{

// Skip spaces (character 32 only). Then either a decimal number: at most one "+" or "-" and one
// or more of 0-9, from -2147483648 to 2147483647; or a hexadecimal one: "$", "x", "X", "0x" or
// "0X" with no sign before it, then one or more of 0-9, a-f, A-F, at most FFFFFFFF after any
// leading zeros, taken as 32-bit two's complement. Nothing may follow the last digit.
inline std::optional<std::int64_t> reading(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);

    int base = 10;
    bool negative = false;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("+") || text.starts_with("-")) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    constexpr std::string_view digits = "0123456789abcdefABCDEF";
    const auto valueOf = [&](char c) {
        const std::size_t at = digits.find(c);
        return at == std::string_view::npos ? 99 : at < 16 ? int(at) : int(at) - 6;
    };
    if (text.empty())
        return std::nullopt;
    for (const char c : text)
        if (valueOf(c) >= base)
            return std::nullopt;

    // Leading zeros change nothing; more significant digits than the largest value has is out
    // of range, and what is left fits easily in 64 bits.
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (text.size() > (base == 10 ? 10u : 8u))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text)
        value = value * base + valueOf(c);

    if (base == 16)
        return value >= 0x80000000 ? value - 0x100000000 : value;
    if (negative)
        value = -value;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return value;
}

// Decimal digits, most significant first, with a "-" in front of a negative value.
inline std::string text(std::int64_t value)
{
    std::string digits;
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
    do {
        digits.insert(digits.begin(), char('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}

} // namespace plain
