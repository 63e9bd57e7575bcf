// Text files as teachers' and learners' editors write them: each encoding and line end read to the
// same text, and a file that is no text refused at its first control character, by code point.
#include <gtest/gtest.h>

#include "ownversion/textfile.h"
#include "teachingstyle.h"

namespace tavelin::textFile
{
namespace
{

using namespace std::string_literals;

// One row of the table of readable files: `bytes` goes into `decode`, and `text` and `encoding`
// are what must come out. The bytes are a std::string because UTF-16 rows contain NUL bytes, which
// a plain C string would end at; those rows therefore use the `s` suffix.
struct Readable {
    const char *name;
    std::string bytes;
    std::string text;
    Encoding encoding;
};

class ReadableFiles : public ::testing::TestWithParam<Readable>
{
};

TEST_P(ReadableFiles, GiveTheirTextInUtf8WithLineFeeds)
{
    const Decoded decoded = decode(GetParam().bytes);
    // Stops here on a refusal. The streamed code point is evaluated only when the check fails, so
    // `problem` is dereferenced only when it holds a value.
    ASSERT_FALSE(decoded.problem) << codePointName(decoded.problem->codePoint);
    EXPECT_EQ(decoded.text, GetParam().text);
    EXPECT_EQ(decoded.encoding, GetParam().encoding);
}

// Each name becomes part of a test's name, so it must be unique here and consist of letters and
// digits. In the surrogate row the bytes 3D D8 00 DE read as D83D DE00, which is 0x10000 + (0x3D
// << 10) + 0x200 = U+1F600. The mixed row turns CR LF, a lone CR and LF into one line feed each.
// Literals are split where a letter such as A would otherwise be read as another digit of the \x
// escape.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadableFiles,
    ::testing::Values(
        Readable{"Utf8", "mov ax, A ; Lösung\n", "mov ax, A ; Lösung\n", Encoding::utf8},
        Readable{"Utf8WithBom", "\xEF\xBB\xBFmov ax, A", "mov ax, A", Encoding::utf8WithBom},
        // Notepad's ANSI: one byte for ö, and „…“ and € in 0x80 to 0x9F.
        Readable{"Windows1252Umlaut", "mov ax, A ; L\xF6sung\r\n", "mov ax, A ; Lösung\n",
                 Encoding::windows1252},
        Readable{"Windows1252Quotes", "; \x84gleich\x93 \x80\n", "; „gleich“ €\n",
                 Encoding::windows1252},
        Readable{"Utf16LittleEndian", "\xFF\xFEm\0o\0v\0\r\0\n\0;\0 \0\xF6\0"s, "mov\n; ö",
                 Encoding::utf16le},
        Readable{"Utf16BigEndian", "\xFE\xFF\0m\0o\0v\0\n\0;\0 \x20\x1E"s, "mov\n; „",
                 Encoding::utf16be},
        Readable{"Utf16SurrogatePair", "\xFF\xFE;\0 \0\x3D\xD8\x00\xDE"s, "; \xF0\x9F\x98\x80",
                 Encoding::utf16le},
        Readable{"LoneCarriageReturns", "asm\r mov ax, A\rend\r", "asm\n mov ax, A\nend\n",
                 Encoding::utf8},
        Readable{"MixedLineEnds", "a\r\n\rb\n\r\nc", "a\n\nb\n\nc", Encoding::utf8},
        // Pasted from a web page: no-break spaces as indentation and after a comma.
        Readable{"NoBreakSpaces",
                 "\xC2\xA0\xC2\xA0mov ax,\xC2\xA0"
                 "A\xE2\x80\xAF;",
                 "  mov ax, A ;", Encoding::utf8},
        Readable{"Windows1252NoBreakSpace", "\xA0mov ax, \xE4", " mov ax, ä",
                 Encoding::windows1252},
        Readable{"TabsStay", "\tmov\tax, A", "\tmov\tax, A", Encoding::utf8},
        Readable{"Empty", "", "", Encoding::utf8}),
    [](const auto &info) { return std::string(info.param.name); });

// One row of a file to refuse. `problem` lists the kind, the line, the column and the code point;
// lines and columns count from 1.
struct NoText {
    const char *name;
    std::string bytes;
    Problem problem;
};

class FilesThatAreNoText : public ::testing::TestWithParam<NoText>
{
};

TEST_P(FilesThatAreNoText, AreRefusedAtTheFirstCharacterByItsCodePoint)
{
    const Decoded decoded = decode(GetParam().bytes);
    // Must hold before the next line dereferences the optional.
    ASSERT_TRUE(decoded.problem);
    EXPECT_EQ(*decoded.problem, GetParam().problem);
    // A refused file gives no text at all, not even the part before the bad character.
    EXPECT_EQ(decoded.text, "");
    const std::string message = problemText(*decoded.problem);
    EXPECT_NE(message.find("In Zeile " + std::to_string(GetParam().problem.line) + ", Spalte " +
                           std::to_string(GetParam().problem.column)),
              std::string::npos)
        << message;
    // Read as unsigned char, because the bytes of an umlaut in UTF-8 are 0x80 and above and would
    // be negative in a signed char, failing the comparison.
    for (const unsigned char c : message)
        EXPECT_TRUE(c >= 0x20) << "a raw control character in: " << message;
    // The message is checked as the rest of a sentence about a file, so it must fit after this
    // opening and must not begin with a space, which would make two in a row.
    EXPECT_EQ(teachingstyle::houseStyleFault("Die Datei „a.asm“ " + message), "") << message;
}

using Kind = Problem::Kind;
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, FilesThatAreNoText,
    ::testing::Values(NoText{"NulByte", "asm\n mov ax, A\0\n"s, {Kind::control, 2, 11, 0}},
                      NoText{"Image", "\x89PNG\r\n\x1A\n\0\0"s, {Kind::control, 2, 1, 0x1A}},
                      // UTF-16 without a byte order mark: every other byte is NUL.
                      NoText{"Utf16WithoutBom", "m\0o\0v\0"s, {Kind::control, 1, 2, 0}},
                      NoText{"ColumnsCountCharacters", "; ä\x1B[31m", {Kind::control, 1, 4, 0x1B}},
                      NoText{"Delete", "mov\x7F", {Kind::control, 1, 4, 0x7F}},
                      // 0x81 is one of the five bytes Windows-1252 leaves undefined.
                      NoText{"Windows1252Undefined", "; \xFC\n\x81", {Kind::control, 2, 1, 0x81}},
                      NoText{"Utf8NextLine", "mov\xC2\x85", {Kind::control, 1, 4, 0x85}},
                      NoText{"LoneSurrogate",
                             "\xFF\xFE"
                             "a\0\0\xD8"
                             "b\0"s,
                             {Kind::surrogate, 1, 2, 0xD800}},
                      NoText{"OddUtf16",
                             "\xFF\xFE"
                             "a\0\n\0b"s,
                             {Kind::cutOff, 2, 1, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextFile, NamesCharactersByCodePoint)
{
    // At least four upper-case hex digits, padded with zeros; a longer code point keeps all its
    // digits.
    EXPECT_EQ(codePointName(0), "U+0000");
    EXPECT_EQ(codePointName(0x1B), "U+001B");
    EXPECT_EQ(codePointName(0x1F600), "U+1F600");
}

} // namespace
} // namespace tavelin::textFile
