// libFuzzer target for what a user can type: every input goes through the text-to-integer
// conversion and ReadInputField into an Integer and a Word, each checked against plain_rules.h,
// and through the Start handlers of the pages whose work stays small for any field text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fakes.h"
#include "pages/arithmetic.h"
#include "pages/comparison.h"
#include "pages/conversion.h"
#include "pages/doubleloop.h"
#include "pages/power.h"
#include "plain_rules.h"

namespace
{

using tavelin::Integer;
using tavelin::Word;
using tavelin::testing::MemoryBox;
using tavelin::testing::MemoryBusy;
using tavelin::testing::MemoryField;

std::string printable(const std::string &text)
{
    std::string shown;
    for (const unsigned char c : text) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c >= 32 && c < 127 ? "%c" : "\\x%02X", c);
        shown += escaped;
    }
    return shown;
}

[[noreturn]] void fail(const char *what, const std::string &text)
{
    std::fprintf(stderr, "%s, for the text \"%s\"\n", what, printable(text).c_str());
    std::abort();
}

void check(bool holds, const char *what, const std::string &text)
{
    if (!holds)
        fail(what, text);
}

// What a field holds after a click: its text when it converts, "1" when it does not.
std::string fieldAfter(const std::string &text)
{
    return plain::reading(text) ? text : "1";
}

// The value a click computes with: the reading, or 0 after a failed conversion.
std::int64_t valueRead(const std::string &text)
{
    return plain::reading(text).value_or(0);
}

void checkConversion(const std::string &text)
{
    const auto expected = plain::reading(text);
    const auto actual = tavelin::textToInteger(text);
    check(actual.has_value() == expected.has_value(), "textToInteger accepts or fails wrongly",
          text);
    if (actual)
        check(*actual == *expected, "textToInteger reads a different value", text);

    // The start values are not 0, so that a failed read visibly keeps them.
    MemoryField integerField(text);
    Integer integer = -7;
    tavelin::ReadInputField(integerField, integer);
    check(integer == (expected ? *expected : -7), "Integer variable wrong after reading", text);
    check(integerField.value == fieldAfter(text), "field wrong after reading an Integer", text);

    MemoryField wordField(text);
    Word word = 4242;
    tavelin::ReadInputField(wordField, word);
    check(word == (expected ? Word(*expected & 0xFFFF) : 4242), "Word is not the low 16 bits",
          text);
    check(wordField.value == fieldAfter(text), "field wrong after reading a Word", text);

    if (expected)
        check(tavelin::textToInteger(tavelin::integerToText(*expected)) == *expected,
              "value does not survive integer -> text -> integer", text);
}

void checkRoundTrip(Integer value, const std::string &input)
{
    const std::string text = tavelin::integerToText(value);
    check(text == plain::text(value), "integerToText writes something else", input);
    check(tavelin::textToInteger(text) == value, "integer -> text -> integer changes the value",
          input);
    const auto word = static_cast<Word>(value);
    check(tavelin::integerToText(word) == plain::text(word), "a Word is not shown unsigned", input);
}

// Pages 1 and 2 with any two texts: no crash, the fields converted or reset, and the error of
// page 1 exactly when B reads as a multiple of 65536.
void checkPagesOneAndTwo(const std::string &first, const std::string &second)
{
    const auto B = static_cast<Word>(valueRead(second));
    MemoryField edit1(first), edit2(second);
    MemoryBox memo2, memo4;
    tavelin::ArithmeticPage arithmetic{edit1, edit2, memo2, memo4};
    const tavelin::ClickResult click = tavelin::arithmeticClick(arithmetic);
    check(click.error.has_value() == (B == 0), "page 1 stops with its error wrongly",
          first + '\n' + second);
    check(click.fields.size() == 2 && click.fields[0].value == Word(valueRead(first)) &&
              click.fields[1].value == B &&
              click.fields[1].failure.has_value() != plain::reading(second).has_value(),
          "page 1 records what it read wrongly", first + '\n' + second);
    check(memo2.lines.size() == (B == 0 ? 3u : 5u) && memo4.lines.size() == (B == 0 ? 0u : 5u),
          "page 1 shows the wrong number of lines", first + '\n' + second);
    check(edit1.value == fieldAfter(first) && edit2.value == fieldAfter(second),
          "page 1 leaves a field wrong", first + '\n' + second);

    MemoryField edit3(first), edit4(second);
    MemoryBox memo6, memo8;
    tavelin::ComparisonPage comparison{edit3, edit4, memo6, memo8};
    tavelin::comparisonClick(comparison);
    const auto A = static_cast<Word>(valueRead(first));
    check(memo6.lines == tavelin::testing::Lines{A > B ? "X1 = 1" : "X1 = 2"} &&
              memo8.lines.size() == 1,
          "page 2 shows the wrong lines", first + '\n' + second);
}

// Page 3 where its loops stay short (A <= 64) or never start (A > 50000), page 4 where the
// high-level loop does (expon <= 4096).
void checkPagesThreeAndFour(const std::string &first, const std::string &second)
{
    if (const std::int64_t A = valueRead(first); A <= 64 || A > tavelin::maxPasses) {
        MemoryField edit5(first);
        MemoryBox memo10, memo12;
        MemoryBusy busy;
        tavelin::DoubleLoopPage page{edit5, memo10, memo12, busy};
        const bool tooLarge = tavelin::doubleLoopClick(page).error.has_value();
        check(tooLarge == (A > tavelin::maxPasses) && busy.depth == 0 &&
                  memo10.lines.size() == (tooLarge ? 0u : 1u) &&
                  memo12.lines.size() == memo10.lines.size() && edit5.value == fieldAfter(first),
              "page 3 goes wrong", first);
    }

    if (valueRead(second) <= 4096) {
        MemoryField edit6(first), edit7(second);
        MemoryBox memo15, memo16;
        MemoryBusy busy;
        tavelin::PowerPage page{edit6, edit7, memo15, memo16, busy};
        tavelin::powerClick(page);
        check(busy.begins == 1 && busy.depth == 0 && memo15.lines.size() == 1 &&
                  memo16.lines.size() == 3 && memo16.lines[0] == plain::text(valueRead(first)) &&
                  memo16.lines[1] == plain::text(valueRead(second)) &&
                  edit6.value == fieldAfter(first) && edit7.value == fieldAfter(second),
              "page 4 goes wrong", first + '\n' + second);
    }
}

// Well-formed number texts for any 64-bit value, so that the fuzzer meets the edges of the
// range in every spelling without having to find the digits one by one.
void checkNumberTexts(std::int64_t value)
{
    const std::string decimal = plain::text(value);
    checkConversion(decimal);
    checkConversion("  +" + decimal.substr(decimal.starts_with('-')));
    if (value < 0)
        return;
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(value));
    for (const char *prefix : {"$", "x", "0X"})
        checkConversion(prefix + std::string(hex));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    checkConversion(input);

    if (size >= sizeof(Integer)) {
        Integer value;
        std::memcpy(&value, data, sizeof value);
        checkRoundTrip(value, input);
    }
    if (size >= sizeof(std::int64_t)) {
        std::int64_t value;
        std::memcpy(&value, data, sizeof value);
        checkNumberTexts(value);
    }

    // Two fields' texts: split at the first line break, or the same text in both.
    const std::size_t lineBreak = input.find('\n');
    const std::string first = input.substr(0, lineBreak);
    const std::string second = lineBreak == std::string::npos ? input : input.substr(lineBreak + 1);
    if (lineBreak != std::string::npos) {
        checkConversion(first);
        checkConversion(second);
    }
    checkPagesOneAndTwo(first, second);
    checkPagesThreeAndFour(first, second);
    return 0;
}
