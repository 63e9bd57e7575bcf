// Reading the bytes of a text file as the editors on a school's computers write them: UTF-8 with
// or without a byte order mark, UTF-16 (little or big endian) with one, and otherwise Windows-1252,
// Notepad's old default, in which an umlaut is one byte that UTF-8 does not accept. Line ends may
// be CR LF, LF or a lone CR; a no-break space, as pasted from a web page, counts as a blank. A
// file with a control character (a NUL byte, say) is no text: the first one is reported with its
// line and column and its code point, never the raw character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelin::textFile
{

enum class Encoding : std::uint8_t { utf8, utf8WithBom, utf16le, utf16be, windows1252 };

// Why the bytes are no text, and where: the first offending character, counted in characters
// from 1 (a tab is one column, as compilers count).
struct Problem {
    enum class Kind : std::uint8_t {
        control,   // a control character other than tab and the line ends: U+0000, U+001B, U+0085
        surrogate, // half of a UTF-16 pair without the other half
        cutOff,    // a UTF-16 file with an odd number of bytes
    };
    Kind kind = Kind::control;
    int line = 1;
    int column = 1;
    char32_t codePoint = 0;
    bool operator==(const Problem &) const = default;
};

struct Decoded {
    std::string text; // UTF-8, "\n" between lines, each no-break space made a plain space
    Encoding encoding = Encoding::utf8;
    std::optional<Problem> problem; // set when the bytes are no text; `text` is then empty
};

Decoded decode(std::string_view bytes);

// The code points of strict UTF-8 (no overlong forms, no surrogates, at most U+10FFFF), or
// nothing when the bytes are not UTF-8.
std::optional<std::u32string> fromUtf8(std::string_view bytes);

// "U+0000": how a message names a character, never the character itself.
std::string codePointName(char32_t codePoint);

// What is wrong, as the end of a German sentence that begins with "Die Datei … ": "ist keine
// Textdatei: In Zeile 3, Spalte 7 steht das Steuerzeichen U+0000. …".
std::string problemText(const Problem &problem);

} // namespace tavelin::textFile
