// Links to a page: reading their parameters one by one, each checked before it is used, and the
// small packing of an own version (back references and a checksum, then Base64 for URLs).
#include "commandline/pagelink.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "ownversion/textfile.h"
#include "pages/pages.h"

namespace tavelin::pageLink
{

namespace
{

// ---- Base64 for URLs (RFC 4648, section 5), without padding ----

constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Each byte joins the low end of `bits`, and a digit is taken off whenever six or more bits wait.
// "Hi" (0x48 0x69) gives the six-bit groups 18, 6 and 36, so "SGk". Older bits fall out at the top
// of `bits`, harmlessly, since at most 12 are waiting at a time.
std::string toBase64(std::string_view bytes)
{
    std::string out;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | std::uint8_t(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += base64Digits[(bits >> held) & 63];
        }
    }
    // Two or four bits can remain; they are moved to the top of a last digit and filled with
    // zeros, which `fromBase64` checks for.
    if (held > 0)
        out += base64Digits[(bits << (6 - held)) & 63];
    return out;
}

// Padding may end it; the bits left over at the end must be 0, so that each text has one form.
std::optional<std::string> fromBase64(std::string_view text)
{
    while (!text.empty() && text.back() == '=' && text.size() % 4 != 1)
        text.remove_suffix(1);
    // A single digit beyond a group of four holds six bits, too few for a byte, so no encoder ends
    // that way.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t digit = base64Digits.find(c);
        if (digit == std::string_view::npos)
            return std::nullopt;
        bits = (bits << 6) | std::uint32_t(digit);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += char((bits >> held) & 0xFF);
        }
    }
    // After the last full byte `held` is 0, 2 or 4. "SGk" leaves the bits 00 and is accepted;
    // "SGl" would give the same two bytes but leaves 01 and is refused.
    if ((bits & ((1u << held) - 1)) != 0)
        return std::nullopt;
    return out;
}

// ---- Packing: literal runs and back references ----
//
// A format byte, the text's length in 3 bytes, then pieces: a byte c below 0x80 is followed by
// c + 1 bytes of text; a byte c from 0x80 repeats (c & 0x7F) + 3 bytes that began `distance`
// bytes back, the distance in the 2 bytes after it. At the end the Adler-32 sum of the text.

constexpr char format = 1;
// A reference takes three bytes, so a shorter repeat would save nothing. The length is stored less
// 3 in seven bits, which makes 130 the longest.
constexpr std::size_t shortestRepeat = 3, longestRepeat = 0x7F + shortestRepeat;
// Both limits follow from the format: the literal count is stored less 1 in seven bits, the
// distance in two bytes.
constexpr std::size_t longestLiteral = 0x80, farthestBack = 0xFFFF;

// Both sums stay below 65521, so each fits its 16-bit half of the result. An empty text gives 1,
// and "a" gives 0x00620062. `b` adds up the running values of `a`, which makes the sum depend on
// the order of the bytes as well.
std::uint32_t adler32(std::string_view bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const char c : bytes) {
        a = (a + std::uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBigEndian(std::string &out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

// The inverse of `putBigEndian`, for up to four bytes; with more, the first ones would be shifted
// out.
std::uint32_t getBigEndian(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (const char c : bytes)
        value = (value << 8) | std::uint8_t(c);
    return value;
}

// Needs three bytes from `at` on, which both callers check first. The 12 bits kept give 0 to 4095,
// exactly the indices of `lastAt` in `packBytes`, so the two sizes must change together.
std::size_t hashOf(std::string_view text, std::size_t at)
{
    const std::uint32_t three = getBigEndian(text.substr(at, 3));
    return (three * 2654435761u) >> 20; // 12 bits
}

// Goes through the text once, greedily: at each position it tries only the latest earlier place
// with the same hash, and takes the repeat if it is long enough. "aaaaaa" becomes the literal "a"
// and a reference of length 5 and distance 1 (0x82 0x00 0x01). What no reference covers waits from
// `literalFrom` on until it is flushed.
std::string packBytes(std::string_view text)
{
    std::string out(1, format);
    putBigEndian(out, std::uint32_t(text.size()), 3);
    std::array<std::size_t, 4096> lastAt;
    lastAt.fill(std::string_view::npos);
    std::size_t literalFrom = 0;
    // Writes the waiting bytes up to `upTo` in runs of at most 128: 300 bytes become runs of 128,
    // 128 and 44, with the leading bytes 0x7F, 0x7F and 0x2B. It writes nothing when no bytes
    // wait, as between two adjoining references.
    const auto flushLiterals = [&](std::size_t upTo) {
        while (literalFrom < upTo) {
            const std::size_t count = std::min(longestLiteral, upTo - literalFrom);
            out += char(count - 1);
            out += text.substr(literalFrom, count);
            literalFrom += count;
        }
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0, from = 0;
        if (at + shortestRepeat <= text.size()) {
            const std::size_t hash = hashOf(text, at);
            from = lastAt[hash];
            lastAt[hash] = at;
            // The test for npos must stay: `at - npos` wraps round to `at + 1` and would pass for
            // a distance.
            if (from != std::string_view::npos && at - from <= farthestBack) {
                const std::size_t most = std::min(longestRepeat, text.size() - at);
                // Different bytes can share a hash, so the comparison starts at the first byte. It
                // may run past `at` into the repeat itself; `unpackBytes` copes by copying byte by
                // byte.
                while (length < most && text[from + length] == text[at + length])
                    ++length;
            }
        }
        if (length < shortestRepeat) {
            ++at;
            continue;
        }
        // The literals before the repeat must be written first, because the reader counts the
        // distance back from the end of what it has restored.
        flushLiterals(at);
        out += char(0x80 | (length - shortestRepeat));
        putBigEndian(out, std::uint32_t(at - from), 2);
        // The positions inside the repeat are entered too, so that later text can refer to them;
        // `at` itself was entered above. The bound keeps three bytes available for `hashOf`.
        for (std::size_t next = at + 1; next < at + length && next + 3 <= text.size(); ++next)
            lastAt[hashOf(text, next)] = next;
        at += length;
        literalFrom = at;
    }
    flushLiterals(text.size());
    putBigEndian(out, adler32(text), 4);
    return out;
}

// Restores what `packBytes` wrote, checking each piece before it is copied, so that the text never
// grows past the length announced in the header. On failure `why` receives the middle of a
// sentence that `read` completes.
std::optional<std::string> unpackBytes(std::string_view bytes, std::string &why)
{
    const auto broken = [&why] {
        why = "ist unvollständig oder verändert (vielleicht wurde der Link beim Kopieren "
              "abgeschnitten)";
        return std::nullopt;
    };
    // Eight bytes are the packed form of an empty text: the format, three bytes of length and four
    // of checksum. The `substr` calls below rely on this minimum.
    if (bytes.size() < 8 || bytes[0] != format)
        return broken();
    const std::size_t length = getBigEndian(bytes.substr(1, 3));
    // Three bytes can announce almost 16 MB, so the limit is tested before memory is reserved.
    if (length > longestText) {
        why = "wäre länger als 64 KB";
        return std::nullopt;
    }
    const std::uint32_t sum = getBigEndian(bytes.substr(bytes.size() - 4));
    std::string_view pieces = bytes.substr(4, bytes.size() - 8);
    std::string text;
    text.reserve(length);
    while (!pieces.empty()) {
        const auto c = std::uint8_t(pieces[0]);
        if (c < 0x80) {
            const std::size_t count = std::size_t(c) + 1;
            if (pieces.size() < 1 + count || text.size() + count > length)
                return broken();
            text += pieces.substr(1, count);
            pieces.remove_prefix(1 + count);
            continue;
        }
        const std::size_t count = (c & 0x7F) + shortestRepeat;
        if (pieces.size() < 3)
            return broken();
        const std::size_t back = getBigEndian(pieces.substr(1, 2));
        // A distance of 0 would point just past the end of the text, and one above its size to
        // before its start.
        if (back == 0 || back > text.size() || text.size() + count > length)
            return broken();
        // The source moves along as the text grows: after "ab", a distance of 2 and a count of 5
        // give "abababa".
        for (std::size_t i = 0; i < count; ++i) // may overlap what it writes: one at a time
            text += text[text.size() - back];
        pieces.remove_prefix(3);
    }
    // The loop refuses a text that is too long; one that is too short, or has altered bytes, is
    // caught here.
    if (text.size() != length || adler32(text) != sum)
        return broken();
    return text;
}

// ---- The query's parameters ----

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%41" is "A"; a "%" without two hexadecimal digits makes it no parameter. "+" stays a plus: a
// field's "+7" reads as 7, as typed.
std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // For a "%" in one of the last two places the size test comes first, so no character past
        // the end is read.
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return std::nullopt;
        out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    return out;
}

// "&", "=", "%", "+" and "#" are not in `keep`, so a field's text cannot end its parameter or
// start an escape. Bytes outside ASCII are escaped singly: "ü" becomes "%C3%BC".
std::string percentEncoded(std::string_view text)
{
    static constexpr std::string_view keep = "-._~$!*,;:@/()";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = std::uint8_t(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            keep.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

// Whether `text` is UTF-8 without control characters: what a field can hold as typed.
bool typeable(std::string_view text)
{
    const std::optional<std::u32string> points = textFile::fromUtf8(text);
    return points && std::none_of(points->begin(), points->end(), [](char32_t c) {
               return c < 0x20 || (c >= 0x7F && c < 0xA0); // control characters
           });
}

// A name from the link, as a note may quote it: short, and only printable ASCII.
std::string quoted(std::string_view text)
{
    std::string shown;
    // Works on bytes, so an umlaut in UTF-8 shows as two question marks and the cut at 20 can
    // never leave half a character.
    for (const char c : text.substr(0, 20))
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > 20)
        shown += "…";
    return "„" + shown + "“";
}

// Both views point into the query passed to `read` and are valid only as long as its text is.
struct Parameter {
    std::string_view name;
    std::string_view value;
};

std::string fieldName(std::size_t index)
{
    return std::string(1, char('a' + index));
}

} // namespace

std::string pack(std::string_view text)
{
    return toBase64(packBytes(text));
}

std::optional<std::string> unpack(std::string_view packed, std::string &why)
{
    const std::optional<std::string> bytes = fromBase64(packed);
    if (!bytes) {
        why = "ist beschädigt (vielleicht wurde der Link beim Kopieren abgeschnitten, oder an "
              "seinem Ende hängt ein Satzzeichen)";
        return std::nullopt;
    }
    return unpackBytes(*bytes, why);
}

// Works in two passes: first the query is split and the raw values sorted into `given`, then the
// page is settled, and only then the fields and the own version are read. The page must come
// first, since it decides which fields exist, while the link may name its parameters in any order.
Request read(std::string_view query, std::span<const int> fieldCount)
{
    Request request;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    if (query.size() > longestQuery) {
        request.notes.push_back("Der Link hat nach dem „?“ mehr als " +
                                std::to_string(longestQuery) +
                                " Zeichen; er wird nicht verwendet.");
        return request;
    }
    // Taken over all pages, so that a field which only another page has is recognised and gets its
    // own note further down.
    const std::size_t mostFields = std::size_t(
        fieldCount.empty() ? 0 : *std::max_element(fieldCount.begin(), fieldCount.end()));
    // The order fixes the places in `given`: 0 is the page, 1 the own version, and field i stands
    // at 2 + i.
    std::vector<std::string> names{"seite", "fassung"};
    for (std::size_t i = 0; i < mostFields; ++i)
        names.push_back(fieldName(i));

    // Each known name once, the first time it is given.
    std::vector<std::optional<std::string_view>> given(names.size());
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view part = query.substr(0, end);
        // Skips the "&" as well; the last part has none, hence the `min`.
        query.remove_prefix(std::min(end + 1, query.size()));
        if (part.empty())
            continue;
        // Only the first "=" divides, so padding at the end of a packed version stays in the
        // value. Without any "=" the value is empty.
        const std::size_t equals = std::min(part.find('='), part.size());
        const Parameter parameter{part.substr(0, equals),
                                  part.substr(std::min(equals + 1, part.size()))};
        const auto known = std::find(names.begin(), names.end(), parameter.name);
        if (known == names.end()) {
            request.notes.push_back("Die Angabe " + quoted(parameter.name) +
                                    " kennt das Programm nicht (es kennt nur „seite“, „a“, "
                                    "„b“ und „fassung“, kleingeschrieben); sie wird "
                                    "übergangen.");
            continue;
        }
        std::optional<std::string_view> &slot = given[std::size_t(known - names.begin())];
        // An empty first value counts as given too: in "a=&a=5" the 5 is passed over.
        if (slot) {
            request.notes.push_back("Die Angabe " + quoted(parameter.name) +
                                    " steht mehrmals im Link; es gilt die erste.");
            continue;
        }
        slot = parameter.value;
    }

    const std::optional<std::string_view> &page = given[0];
    // A query without any known parameter gets no note here, so an address opened without a query
    // stays silent.
    if (!page || page->empty()) {
        if (std::any_of(given.begin(), given.end(), [](const auto &g) { return g.has_value(); }))
            request.notes.push_back("Der Link nennt keine Seite (zum Beispiel „seite=2“ für "
                                    "Seite 2); er wird nicht verwendet.");
        return request;
    }
    // Exactly one digit is accepted, so "02" is refused. With no pages at all the upper bound is
    // "0" and nothing passes, which keeps the index into `fieldCount` below in range.
    if (page->size() != 1 || (*page)[0] < '1' || (*page)[0] > char('0' + fieldCount.size())) {
        std::string pages;
        for (std::size_t number = 1; number <= fieldCount.size(); ++number) {
            if (number > 1)
                pages += number == fieldCount.size() ? " und " : ", ";
            pages += std::to_string(number);
        }
        request.notes.push_back("Eine Seite " + quoted(*page) + " gibt es nicht: Die Seiten sind " +
                                pages + ". Der Link wird nicht verwendet.");
        return request;
    }
    request.page = (*page)[0] - '0';

    const auto fields = std::size_t(fieldCount[std::size_t(request.page - 1)]);
    request.fields.resize(fields);
    for (std::size_t i = 0; i < mostFields; ++i) {
        const std::optional<std::string_view> &value = given[2 + i];
        if (!value)
            continue;
        const std::string name = fieldName(i);
        if (i >= fields) {
            request.notes.push_back("Seite " + std::to_string(request.page) +
                                    " hat kein Eingabefeld für " + quoted(name) + "; die Angabe " +
                                    quoted(name) + " wird übergangen.");
            continue;
        }
        // Decoding comes after the splitting, so "%26" yields an "&" inside the value.
        const std::optional<std::string> text = percentDecoded(*value);
        // `typeable` also ensures that `fromUtf8` gives a result, which the next branch uses
        // without asking.
        if (!text || !typeable(*text)) {
            request.notes.push_back(
                "Die Angabe " + quoted(name) +
                " ist im Link falsch geschrieben (nach einem „%“ müssen zwei Hexadezimalziffern "
                "stehen) oder enthält Zeichen, die man nicht eintippen kann; sie wird übergangen, "
                "das Eingabefeld bleibt, wie es war.");
        } else if (textFile::fromUtf8(*text)->size() > longestFieldText) { // characters, not bytes
            request.notes.push_back("Die Angabe " + quoted(name) + " ist länger als " +
                                    std::to_string(longestFieldText) +
                                    " Zeichen; sie wird übergangen, das Eingabefeld bleibt, "
                                    "wie es war.");
        } else {
            request.fields[i] = *text;
        }
    }

    // A faulty own version costs only itself: the page and fields read so far stay in the request.
    // An empty "fassung=" counts as faulty, since it lacks even the eight bytes of an empty text.
    if (const std::optional<std::string_view> &packed = given[1]) {
        std::string why;
        std::optional<std::string> bytes = unpack(*packed, why);
        if (bytes) {
            textFile::Decoded decoded = textFile::decode(*bytes);
            // Each branch that finds a problem sets `why` and clears `bytes`; the test after the
            // chain goes by `bytes` alone, so a new branch must do both.
            if (const auto &problem = decoded.problem;
                problem && problem->kind == textFile::Problem::Kind::cutOff) {
                why = "endet mitten in einem Zeichen";
                bytes.reset();
            } else if (problem && problem->kind == textFile::Problem::Kind::surrogate) {
                why = "enthält in Zeile " + std::to_string(problem->line) + ", Spalte " +
                      std::to_string(problem->column) +
                      " die Hälfte eines UTF-16-Zeichens aus vier Bytes (" +
                      textFile::codePointName(problem->codePoint) + "), ohne die andere Hälfte";
                bytes.reset();
            } else if (problem) {
                why = "enthält in Zeile " + std::to_string(problem->line) + ", Spalte " +
                      std::to_string(problem->column) + " das Steuerzeichen " +
                      textFile::codePointName(problem->codePoint) +
                      ", das in keiner Befehlsfolge steht";
                bytes.reset();
            } else {
                bytes = std::move(decoded.text);
            }
        }
        if (bytes)
            request.ownVersion = std::move(*bytes);
        else
            request.notes.push_back("Die eigene Fassung im Link " + why +
                                    "; sie wird nicht geöffnet.");
    }
    return request;
}

std::vector<int> fieldCounts()
{
    std::vector<int> counts;
    for (const pages::Page &page : pages::all())
        counts.push_back(int(page.fields.size()));
    return counts;
}

// A link without "?" is read as an empty query and so gives no notes.
std::vector<std::string> leftOut(std::string_view link)
{
    const std::size_t query = link.find('?');
    const std::vector<int> counts = fieldCounts();
    return read(query == std::string_view::npos ? std::string_view() : link.substr(query + 1),
                counts)
        .notes;
}

// The names and their order of letters must match those `read` knows. An empty field text is still
// written, as "&a=", and comes back as an empty text rather than as a field left alone. The packed
// version needs no escapes, as its digits are all allowed in a query.
std::string make(std::string_view base, int page, std::span<const std::string> fieldTexts,
                 const std::optional<std::string> &ownVersion)
{
    std::string link(base);
    link += "?seite=" + std::to_string(page);
    for (std::size_t i = 0; i < fieldTexts.size(); ++i)
        link += "&" + fieldName(i) + "=" + percentEncoded(fieldTexts[i]);
    if (ownVersion)
        link += "&fassung=" + pack(*ownVersion);
    return link;
}

} // namespace tavelin::pageLink
