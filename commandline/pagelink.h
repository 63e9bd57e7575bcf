// A link that opens a page with its numbers, for the browser: "?seite=2&a=40000&b=5" names the
// page (1 to 4) and the texts of its fields in their order (a, b), "&fassung=…" a learner's own
// version, packed small and written in URL-safe Base64. Reading a link never trusts it: whatever
// is wrong in it (a page that does not exist, an unknown or repeated parameter, a part that is too
// long, a broken own version) is left out with a short German note, and the rest is used. Field
// texts and the own version are data, as if typed: the page reads them by its own rules.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin::pageLink
{

// Longer links are not read at all; learning platforms and browsers cut them near this length.
inline constexpr std::size_t longestQuery = 8192;
// A field's text from a link; the fields' numbers need 11 characters at most.
inline constexpr std::size_t longestFieldText = 32;
// An own version from a link, unpacked, as large as an .asm file may be.
inline constexpr std::size_t longestText = 64 * 1024;

// What a link asks for.
struct Request {
    int page = 0; // 1 to 4; 0 when the link names no page that exists
    // The fields' texts in the page's order; an empty optional leaves that field as it is.
    std::vector<std::optional<std::string>> fields;
    std::optional<std::string> ownVersion; // the own version's text, "\n" between lines
    std::vector<std::string> notes;        // what was left out, and why; German sentences
};

// Reads the query of a link (what follows "?", with or without the "?"). `fieldCount` says how
// many fields each page has, pages 1 to 4 in order.
Request read(std::string_view query, std::span<const int> fieldCount);

// How many fields each of the program's pages has, pages 1 to 4: `read`'s `fieldCount` for them.
std::vector<int> fieldCounts();

// What the program would leave out of `link` (an address with its query) when it is opened:
// `read`'s notes for the program's pages; none for a link that opens whole.
std::vector<std::string> leftOut(std::string_view link);

// The link to `page` with `fieldTexts` in its fields and, when given, the own version `text`:
// `base` (the page's address without a query) followed by the query that `read` takes back.
std::string make(std::string_view base, int page, std::span<const std::string> fieldTexts,
                 const std::optional<std::string> &ownVersion = std::nullopt);

// An own version packed for a link and back: repeated pieces of the text replaced by references
// to where they stood before, a checksum, then URL-safe Base64 without padding. `unpack` says in
// `why` (the end of a German sentence) what is wrong when it gives nothing.
std::string pack(std::string_view text);
std::optional<std::string> unpack(std::string_view packed, std::string &why);

} // namespace tavelin::pageLink
