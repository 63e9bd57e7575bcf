// Text files as editors write them: finding the encoding, then one pass over the characters that
// unifies line ends and blanks and stops at the first character that is no text.
#include "ownversion/textfile.h"

#include <array>
#include <vector>

namespace tavelin::textFile
{
namespace
{

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F, where it has printable characters
// (€, „, “, –) instead of control codes; the five bytes it leaves undefined stay control codes.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Every byte gives exactly one character, so this can't fail, which makes it fit as the last
// resort in decode(). The cast to unsigned matters where char is signed: 0xE4 would otherwise be
// negative and miss the range test.
std::u32string fromWindows1252(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        out += b >= 0x80 && b < 0xA0 ? windows1252High[b - 0x80] : char32_t(b);
    }
    return out;
}

// UTF-16 as it is: a lone surrogate stays in the text (and is refused later, where its line and
// column are known); an odd last byte becomes the marker `cutOffMarker`.
constexpr char32_t cutOffMarker = 0x110000;

// Expects the bytes after the byte order mark; decode() has already read the byte order from it.
std::u32string fromUtf16(std::string_view bytes, bool bigEndian)
{
    std::u32string out;
    out.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // A pair is joined only if all four bytes are there and the second unit is a low
        // surrogate. Otherwise the first unit is kept alone and the next one is looked at afresh.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = 0x1F600. The extra step of 2 below, with the loop's own, passes all four
                // bytes.
                out += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
                continue;
            }
        }
        out += u;
    }
    // Only an odd length leaves a byte over here. The marker lies one above the highest code
    // point, 0x10FFFF, so no decoded character can be mistaken for it.
    if (i < bytes.size())
        out += cutOffMarker;
    return out;
}

// Doesn't check its argument: decode() has turned away surrogates and the marker before calling
// it. The euro sign 0x20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isNoBreakSpace(char32_t c)
{
    return c == 0x00A0 || c == 0x2007 || c == 0x202F; // no-break, figure and narrow no-break
}

bool isControl(char32_t c)
{
    // Line ends would count as control characters too, so decode() must handle them first. The
    // upper range ends before 0xA0, the no-break space, and takes in the five undefined bytes of
    // Windows-1252, so a file containing them is refused.
    return (c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0);
}

} // namespace

// Strict by design: a single malformed sequence rejects the whole text, and decode() relies on
// that to recognise Windows-1252.
std::optional<std::u32string> fromUtf8(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int length = 0;
        char32_t c = 0, least = 0;
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        // The leading bits give the length, and `least` is the smallest code point that needs that
        // many bytes. A continuation byte in the lead's place matches none of the patterns and is
        // rejected.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + std::size_t(length) > bytes.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, values beyond Unicode and encoded surrogates. C0 AF, for
        // example, decodes to 0x2F, which is below 0x80 and should have been one byte.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += c;
        i += std::size_t(length);
    }
    return out;
}

// Byte order marks are tried first, then strict UTF-8, then Windows-1252, which accepts anything
// and so must come last. A lone 0xFC, the Windows-1252 "ü", is no valid UTF-8 and leads there.
Decoded decode(std::string_view bytes)
{
    Decoded decoded;
    std::u32string characters;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        // The mark is removed before decoding so that it doesn't become a character in column 1.
        // If the rest isn't UTF-8 after all, it is read as Windows-1252, still without the mark.
        bytes.remove_prefix(3);
        decoded.encoding = Encoding::utf8WithBom;
        if (auto utf8 = fromUtf8(bytes))
            characters = std::move(*utf8);
        else
            decoded.encoding = Encoding::windows1252, characters = fromWindows1252(bytes);
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        decoded.encoding = bigEndian ? Encoding::utf16be : Encoding::utf16le;
        characters = fromUtf16(bytes.substr(2), bigEndian);
    } else if (auto utf8 = fromUtf8(bytes)) {
        characters = std::move(*utf8);
    } else {
        decoded.encoding = Encoding::windows1252;
        characters = fromWindows1252(bytes);
    }

    std::string &text = decoded.text;
    text.reserve(characters.size());
    // Columns count decoded characters, not bytes, so an "ä" moves the column by one whatever the
    // encoding.
    int line = 1, column = 1;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c == '\r' || c == '\n') {
            // Skips the second half of a CR LF pair so that it makes one line end; a CR alone
            // makes one as well.
            if (c == '\r' && i + 1 < characters.size() && characters[i + 1] == '\n')
                ++i;
            text += '\n';
            ++line, column = 1;
            continue;
        }
        std::optional<Problem::Kind> kind;
        if (isControl(c))
            kind = Problem::Kind::control;
        else if (c >= 0xD800 && c < 0xE000)
            kind = Problem::Kind::surrogate;
        else if (c == cutOffMarker)
            kind = Problem::Kind::cutOff;
        if (kind) {
            // The first bad character ends the work: the text is emptied, so a caller gets either
            // a whole text or a problem with its place, never a part. The marker is no real code
            // point and is reported as 0.
            decoded.problem = Problem{*kind, line, column, c == cutOffMarker ? 0 : c};
            text.clear();
            return decoded;
        }
        appendUtf8(text, isNoBreakSpace(c) ? U' ' : c);
        ++column;
    }
    return decoded;
}

std::string codePointName(char32_t codePoint)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Takes the digits from the lowest up, hence the insertion at the front, and goes on to at
    // least four: 7 becomes U+0007, 0x1F600 becomes U+1F600.
    for (char32_t rest = codePoint; rest != 0 || hex.size() < 4; rest >>= 4)
        hex.insert(hex.begin(), digits[rest & 0xF]);
    return "U+" + hex;
}

std::string problemText(const Problem &problem)
{
    const std::string where =
        "In Zeile " + std::to_string(problem.line) + ", Spalte " + std::to_string(problem.column);
    std::string what;
    switch (problem.kind) {
    case Problem::Kind::control:
        what = where + " steht das Steuerzeichen " + codePointName(problem.codePoint) +
               "; ein solches Steuerzeichen steht in keiner Befehlsfolge.";
        break;
    case Problem::Kind::surrogate:
        what = where + " steht die Hälfte eines UTF-16-Zeichens aus vier Bytes (" +
               codePointName(problem.codePoint) + "); die andere Hälfte fehlt.";
        break;
    case Problem::Kind::cutOff:
        what = where + " endet die Datei mitten in einem Zeichen: UTF-16 speichert immer zwei "
                       "Bytes auf einmal, die Datei hat aber eine ungerade Zahl von Bytes.";
        break;
    }
    // The sentence begins with its verb, so whoever shows it has to put the file's name or another
    // subject in front.
    return "ist keine Textdatei: " + what +
           " Gelesen werden Textdateien in UTF-8, in UTF-16 mit Byte-Order-Mark und in "
           "Windows-1252, wie ein Editor sie speichert; ein Bild oder ein Word-Dokument ist "
           "keine.";
}

} // namespace tavelin::textFile
