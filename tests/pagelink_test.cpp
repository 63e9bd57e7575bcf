// Links that open a page with its numbers: what a link's query asks for, what is left out of a
// bad one and the note that says so, and links made from a page's fields and an own version
// read back to the same.
#include <gtest/gtest.h>

#include <algorithm>

#include "commandline/pagelink.h"
#include "pages/listings.h"
#include "pages/pages.h"

namespace tavelin::pageLink
{
namespace
{

using Texts = std::vector<std::optional<std::string>>;

// Passes the pages' own field counts to the reader. They decide how many entries the request's
// fields have: a query for page 3 yields one, a query for another page two, and a query that opens
// no page none.
Request readLink(std::string_view query)
{
    const std::vector<int> counts = fieldCounts();
    return read(query, counts);
}

// What a query should come to. page is 0 where no page is opened, and fields is then empty. An
// entry of std::nullopt means the link sets no text for that field, which differs from "" for a
// field set to nothing, as "a=" does.
struct Case {
    const char *name;
    std::string query;
    int page;
    Texts fields;
    std::vector<std::string> notes; // each note contains its piece, in order
};

// GoogleTest finds this overload through the argument's namespace and shows the case's name in a
// failure in place of the bytes of the struct.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class Links : public ::testing::TestWithParam<Case>
{
};

TEST_P(Links, AskForTheirPageAndFieldsAndSayWhatTheyLeaveOut)
{
    const Case &c = GetParam();
    const Request request = readLink(c.query);
    EXPECT_EQ(request.page, c.page);
    EXPECT_EQ(request.fields, c.fields);
    EXPECT_FALSE(request.ownVersion);
    // The loop below indexes both lists with one counter, so a differing count must stop the test
    // here; this also catches a note too many.
    ASSERT_EQ(request.notes.size(), c.notes.size()) << ::testing::PrintToString(request.notes);
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
        EXPECT_NE(request.notes[i].find(c.notes[i]), std::string::npos) << request.notes[i];
        EXPECT_TRUE(request.notes[i].ends_with(".")) << request.notes[i];
    }
}

// The ten characters before the sevens take this query past longestQuery by ten. It is refused
// whole: its case expects page 0 although "seite=1" stands at the start.
const std::string longQuery = "seite=1&a=" + std::string(longestQuery, '7');

// The values fix the reading rules. A plus stays a plus, so "+7" is not " 7", while "%20%24"
// becomes a blank and a dollar sign. Names are matched by case: "Seite" is unknown. Of a repeated
// name the first value counts, so "a=1&a=2" leaves 1. A bad field is dropped alone: 33 characters
// in a leave it unset while "b=2" is still read. An unknown name is quoted as it stands in the
// link, with its escapes undecoded and the control character shown as a question mark.
INSTANTIATE_TEST_SUITE_P(
    Queries, Links,
    ::testing::Values(Case{"Page2BothFields", "seite=2&a=40000&b=5", 2, {"40000", "5"}, {}},
                      Case{"QuestionMarkAndOneField", "?seite=4&a=-3", 4, {"-3", std::nullopt}, {}},
                      Case{"OnlyThePage", "seite=3", 3, {std::nullopt}, {}},
                      Case{"Escapes", "seite=1&a=%20%2412&b=+7", 1, {" $12", "+7"}, {}},
                      Case{"EmptyPartsAndEmptyField", "&seite=2&&a=", 2, {"", std::nullopt}, {}},
                      Case{"FieldTextAsTyped", "seite=4&a=abc&b=%C3%A4", 4, {"abc", "ä"}, {}},
                      Case{"LongestField",
                           "seite=1&a=" + std::string(longestFieldText, '1'),
                           1,
                           {std::string(longestFieldText, '1'), std::nullopt},
                           {}},
                      Case{"NoQuery", "", 0, {}, {}},
                      Case{"PageFive", "seite=5&a=1", 0, {}, {"Seite „5“ gibt es nicht"}},
                      Case{"PageZero", "seite=0", 0, {}, {"Seite „0“ gibt es nicht"}},
                      Case{"PageInWords", "seite=zwei", 0, {}, {"Seite „zwei“ gibt es nicht"}},
                      Case{"PageTwoDigits", "seite=12", 0, {}, {"Seite „12“ gibt es nicht"}},
                      Case{"NoPage", "a=3&b=4", 0, {}, {"nennt keine Seite"}},

                      Case{"EmptyPage", "seite=&a=3", 0, {}, {"nennt keine Seite"}},
                      Case{"PagesNamed", "seite=7", 0, {}, {"Die Seiten sind 1, 2, 3 und 4."}},
                      Case{"UnknownNames",
                           "seite=1&c=3&Seite=2",
                           1,
                           {std::nullopt, std::nullopt},
                           {"„c“ kennt das Programm nicht", "„Seite“ kennt das Programm nicht"}},
                      Case{"UnknownNameQuotedHarmlessly",
                           "seite=1&%3Cb%3E\x01=1",
                           1,
                           {std::nullopt, std::nullopt},
                           {"„%3Cb%3E?“ kennt"}},
                      Case{"RepeatedField",
                           "seite=1&a=1&a=2",
                           1,
                           {"1", std::nullopt},
                           {"„a“ steht mehrmals im Link"}},
                      Case{"RepeatedPage",
                           "seite=1&seite=4&b=9",
                           1,
                           {std::nullopt, "9"},
                           {"„seite“ steht mehrmals"}},
                      Case{"SecondFieldOnPage3",
                           "seite=3&a=100&b=5",
                           3,
                           {"100"},
                           {"Seite 3 hat kein Eingabefeld für „b“"}},
                      Case{"FieldTooLong",
                           "seite=2&a=" + std::string(longestFieldText + 1, '1') + "&b=2",
                           2,
                           {std::nullopt, "2"},
                           {"Die Angabe „a“ ist länger als 32 Zeichen"}},
                      Case{"BadEscape",
                           "seite=2&a=%zz&b=%4",
                           2,
                           {std::nullopt, std::nullopt},
                           {"Die Angabe „a“ ist im Link falsch geschrieben",
                            "Die Angabe „b“ ist im Link falsch geschrieben"}},
                      Case{"LineBreakInField",
                           "seite=1&a=1%0A2",
                           1,
                           {std::nullopt, std::nullopt},
                           {"Die Angabe „a“ ist im Link falsch geschrieben"}},
                      Case{"NoUtf8",
                           "seite=1&a=%C3&b=%C0%80",
                           1,
                           {std::nullopt, std::nullopt},
                           {"Die Angabe „a“ ist im Link falsch geschrieben",
                            "Die Angabe „b“ ist im Link falsch geschrieben"}},
                      Case{"TooLong", longQuery, 0, {}, {"mehr als 8192 Zeichen"}}),
    [](const auto &info) { return std::string(info.param.name); });

// An own version in a link: the notes for each way it can be broken.
struct BrokenText {
    const char *name;
    std::string packed;
    std::string note;
};

class BrokenTexts : public ::testing::TestWithParam<BrokenText>
{
};

// A broken own version is dropped alone: page 2 and the 7 in its first field must still arrive,
// with b unset since the link does not name it.
TEST_P(BrokenTexts, AreNotOpenedAndTheNoteSaysWhy)
{
    const Request request = readLink("seite=2&a=7&fassung=" + GetParam().packed);
    EXPECT_EQ(request.page, 2);
    EXPECT_EQ(request.fields, (Texts{"7", std::nullopt}));
    EXPECT_FALSE(request.ownVersion) << *request.ownVersion;
    ASSERT_EQ(request.notes.size(), 1u);
    EXPECT_EQ(request.notes[0],
              "Die eigene Fassung im Link " + GetParam().note + "; sie wird nicht geöffnet.");
}

// Gives a text that differs in exactly one digit and is still made of Base64 digits if it was
// before: an A becomes B, anything else becomes A. at must be below packed.size(). The copy leaves
// the caller's text alone.
std::string changedAt(std::string packed, std::size_t at)
{
    packed[at] = packed[at] == 'A' ? 'B' : 'A';
    return packed;
}

// The cases below change digit 12 of its packed form, counted from 0, and cut three digits off the
// end, so that form must stay longer than 12 digits.
const std::string listing = "mov ax, A\nadd ax, B\nmov x1, ax\n";

INSTANTIATE_TEST_SUITE_P(
    Packed, BrokenTexts,
    ::testing::Values(
        BrokenText{"NotBase64", "mov+ax",
                   "ist beschädigt (vielleicht wurde der Link beim Kopieren abgeschnitten, oder "
                   "an seinem Ende hängt ein Satzzeichen)"},
        BrokenText{"LoneDigit", "ABCDE",
                   "ist beschädigt (vielleicht wurde der Link beim Kopieren abgeschnitten, oder "
                   "an seinem Ende hängt ein Satzzeichen)"},
        BrokenText{"Empty", "",
                   "ist unvollständig oder verändert (vielleicht wurde der Link beim Kopieren "
                   "abgeschnitten)"},
        BrokenText{"Cut", pack(listing).substr(0, pack(listing).size() - 3),
                   "ist unvollständig oder verändert (vielleicht wurde der Link beim Kopieren "
                   "abgeschnitten)"},
        BrokenText{"OneDigitChanged", changedAt(pack(listing), 12),
                   "ist unvollständig oder verändert (vielleicht wurde der Link beim Kopieren "
                   "abgeschnitten)"},
        BrokenText{"NotPacked", "AAAAAAAAAAAAAAAA",
                   "ist unvollständig oder verändert (vielleicht wurde der Link beim Kopieren "
                   "abgeschnitten)"},
        BrokenText{"TooLarge", pack(std::string(longestText + 1, ';')), "wäre länger als 64 KB"},
        BrokenText{"ControlCharacter", pack("mov ax, A\n\x1B[2J"),
                   "enthält in Zeile 2, Spalte 1 das Steuerzeichen U+001B, das in keiner "
                   "Befehlsfolge steht"}),
    [](const auto &info) { return std::string(info.param.name); });

// Whatever digit of a packed text is changed or cut off, the text is refused, never taken
// changed and never read past its end.
TEST(PackedTexts, AreRefusedWhenAnyDigitIsChangedOrCutOff)
{
    const std::string packed = pack(listing + listing + "loop @1 ; Schleife über äöü\n");
    // at serves both as the position of the changed digit and as the length of the cut text, from
    // the empty text up to one digit short of the whole.
    for (std::size_t at = 0; at < packed.size(); ++at) {
        std::string why;
        EXPECT_FALSE(unpack(changedAt(packed, at), why)) << "digit " << at;
        EXPECT_FALSE(unpack(packed.substr(0, at), why)) << "cut at " << at;
    }
}

// A link made from what is on screen reads back to the same page, fields and own version.
struct Made {
    const char *name;
    int page;
    std::vector<std::string> fields;
    std::string ownVersion;
};

class MadeLinks : public ::testing::TestWithParam<Made>
{
};

TEST_P(MadeLinks, ReadBackToWhatTheyWereMadeOf)
{
    const Made &m = GetParam();
    const std::string link =
        make("https://schule.example/tavelin/index.html", m.page, m.fields, m.ownVersion);
    const std::string base = "https://schule.example/tavelin/index.html?";
    ASSERT_TRUE(link.starts_with(base)) << link;
    const std::string query = link.substr(base.size());
    // A "#" would end the query and start the fragment, and a blank, quote, angle bracket or line
    // break could end the link where it is pasted into a text.
    EXPECT_EQ(query.find_first_of("#?\" <>\n"), std::string::npos) << query;
    EXPECT_LE(query.size(), longestQuery);
    const Request request = readLink(query);
    EXPECT_EQ(request.notes, std::vector<std::string>{});
    EXPECT_EQ(request.page, m.page);
    // Each text becomes an optional that holds a value, so an empty field must come back as "" and
    // not as unset.
    EXPECT_EQ(request.fields, Texts(m.fields.begin(), m.fields.end()));
    // An empty own version is still one: the case with "" must get past this line, which also
    // guards the dereference below.
    ASSERT_TRUE(request.ownVersion);
    EXPECT_EQ(*request.ownVersion, m.ownVersion);
}

// Makes the same text on every run, of length bytes or one more: a line break added after the last
// character can take it past length.
std::string varied(std::size_t length)
{
    std::string text;
    std::uint32_t state = 12345;
    while (text.size() < length) {
        state = state * 1103515245u + 12345u;
        // The remainder, 0 to 94, is added to the blank, code 32, which gives the printable ASCII
        // characters up to the tilde, 126. The upper half of state is used because the low bits of
        // such a generator repeat after few steps.
        text += char(' ' + (state >> 16) % 95);
        if (state % 37 == 0)
            text += '\n';
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MadeLinks,
    ::testing::Values(
        Made{"Page1",
             1,
             {"300", "300"},
             std::string(listings::text(pages::all()[0].registerLevel()))},
        Made{"Page3", 3, {"20000"}, std::string(listings::text(pages::all()[2].registerLevel()))},
        Made{"FieldsThatNeedEscapes", 2, {"a&b=c#", "50% +7 ä"}, "xor eax, eax\n"},
        Made{"EmptyOwnVersion", 4, {"", "$1F"}, ""}, Made{"NoRepeats", 1, {"1", "2"}, varied(3000)},
        Made{"OneCharacterRepeated", 4, {"2", "4"}, std::string(5000, 'a')},
        Made{"LargestText", 2, {"1", "1"}, std::string(longestText, ';')},
        Made{"Umlauts",
             4,
             {"2", "10"},
             "; Schleife zählt rückwärts: ecx = 10 … 1\nmov ecx, expon\n@1:\nimul eax, basis\n"
             "loop @1\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// What the program would leave out of a link made from what is on screen: a field longer than a
// link's field may be, an own version larger than a file may be; nothing of a link that fits.
TEST(MadeLinks, SayWhatOpeningThemWouldLeaveOut)
{
    const std::string base = "https://schule.example/tavelin/index.html";
    EXPECT_EQ(leftOut(make(base, 1, std::vector<std::string>{"300", "300"})),
              std::vector<std::string>{});
    const std::vector<std::string> longField = leftOut(
        make(base, 1, std::vector<std::string>{std::string(longestFieldText + 1, '1'), "3"}));
    ASSERT_EQ(longField.size(), 1u);
    EXPECT_NE(longField[0].find("„a“ ist länger als 32 Zeichen"), std::string::npos)
        << longField[0];
    const std::vector<std::string> largeText = leftOut(
        make(base, 2, std::vector<std::string>{"1", "1"}, std::string(longestText + 1, ';')));
    ASSERT_EQ(largeText.size(), 1u) << ::testing::PrintToString(largeText);
    EXPECT_NE(largeText[0].find("eigene Fassung"), std::string::npos) << largeText[0];
}

// What a link carries: a learner's version grows from a page's listing by copies of its lines.
// Packed and in Base64, it is shorter than the text itself.
TEST(PackedTexts, AreShorterThanTheirText)
{
    std::string all;
    for (const pages::Page &page : pages::all())
        all += std::string(listings::text(page.registerLevel())) + "\n";
    for (const std::string &text : {all, all + all}) {
        // Base64 writes four digits for three bytes, so packing has to save more than a quarter
        // first: 1200 bytes of text must pack into fewer than 900.
        EXPECT_LT(pack(text).size(), text.size()) << pack(text).size() << " for " << text.size();
    }
}

} // namespace
} // namespace tavelin::pageLink
