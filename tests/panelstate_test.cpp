// What the step panel says about its own state: the numbers a click would read from the fields
// as they are now, by the field rules, and the panel's sentences, exact and in the house style.
#include <gtest/gtest.h>

#include "pages/pages.h"
#include "teaching/panelstate.h"
#include "teachingstyle.h"

namespace tavelin::teaching
{
namespace
{

// Takes the texts by value so that a braced list can be passed, and hands on a named vector. The
// tests give one text for each field of the page.
std::vector<FieldRead> readingsOf(const pages::Page &page, std::vector<std::string> texts)
{
    return page.readings(texts);
}

TEST(PanelState, FieldsAreReadByTheClicksRules)
{
    // A Word wraps without a failure: -1 becomes 65535 and 70000 becomes 4464. An Integer does
    // not: 4294967295 fails on page 4 and is computed as 0. "x10" is read as hexadecimal, 16.
    const struct {
        const pages::Page &page;
        std::vector<std::string> texts;
        std::vector<Integer> values;
        // Kept apart from the values since a typed "0" and a failed text both give 0.
        std::vector<bool> failed;
    } cases[] = {
        {pages::arithmetic, {"300", "$FF"}, {300, 255}, {false, false}},
        {pages::arithmetic, {"-1", "70000"}, {65535, 70000 - 65536}, {false, false}}, // a Word
        {pages::arithmetic, {"abc", ""}, {0, 0}, {true, true}}, // computes with 0
        {pages::power, {"-3", "4294967295"}, {-3, 0}, {false, true}},
        {pages::doubleLoop, {"x10"}, {16}, {false}},
    };
    for (const auto &c : cases) {
        const std::vector<FieldRead> read = readingsOf(c.page, c.texts);
        // The loop indexes the page's fields and the expected lists by the readings' count, so a
        // wrong count must stop here.
        ASSERT_EQ(read.size(), c.page.fields.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].variable, c.page.fields[i].variable);
            // The text stays as typed even where reading it failed; the sentences in the next test
            // quote it.
            EXPECT_EQ(read[i].typed, c.texts[i]);
            EXPECT_EQ(read[i].value, c.values[i]) << c.texts[i];
            EXPECT_EQ(read[i].failure.has_value(), c.failed[i]) << c.texts[i];
        }
    }
}

TEST(PanelState, SentencesAreExactAndInTheHouseStyle)
{
    const std::vector<FieldRead> stepped = readingsOf(pages::arithmetic, {"300", "300"});
    // "2O" ends in the letter O and so is no number, while 4294967296 and 2147483648 lie above the
    // largest Integer, 2147483647. Each such field is shown with the 0 it computes with and the
    // reason in brackets.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {fieldsChanged(stepped, readingsOf(pages::arithmetic, {"7", "300"})),
         "Werte geändert: Die Schritte rechnen noch mit A\u00A0=\u00A0300 und B\u00A0=\u00A0300. "
         "Start drücken, um mit A\u00A0=\u00A07 und B\u00A0=\u00A0300 zu rechnen."},
        {fieldsChanged(readingsOf(pages::power, {"2", "4"}), readingsOf(pages::power, {"-3", ""})),
         "Werte geändert: Die Schritte rechnen noch mit basis\u00A0=\u00A02 und "
         "expon\u00A0=\u00A04. Start drücken, um mit basis\u00A0=\u00A0\u22123 und "
         "expon\u00A0=\u00A00 (leeres Eingabefeld) zu rechnen."},
        {fieldsChanged(readingsOf(pages::doubleLoop, {"20000"}),
                       readingsOf(pages::doubleLoop, {"2O"})),
         "Werte geändert: Die Schritte rechnen noch mit A\u00A0=\u00A020000. Start drücken, um "
         "mit A\u00A0=\u00A00 („2O“ ist keine Zahl) zu rechnen."},
        {fieldsChanged(readingsOf(pages::power, {"2", "4"}),
                       readingsOf(pages::power, {"2", "4294967296"})),
         "Werte geändert: Die Schritte rechnen noch mit basis\u00A0=\u00A02 und "
         "expon\u00A0=\u00A04. Start drücken, um mit basis\u00A0=\u00A02 und "
         "expon\u00A0=\u00A00 („4294967296“ passt nicht in einen Integer) zu rechnen."},
        {fieldsChanged(readingsOf(pages::power, {"2", "4"}),
                       readingsOf(pages::power, {"2147483648", "4"})),
         "Werte geändert: Die Schritte rechnen noch mit basis\u00A0=\u00A02 und "
         "expon\u00A0=\u00A04. Start drücken, um mit basis\u00A0=\u00A00 („2147483648“ passt "
         "nicht in einen Integer) und expon\u00A0=\u00A04 zu rechnen."},
        {computing(readingsOf(pages::doubleLoop, {"50000"})), "Rechnet … A\u00A0=\u00A050000"},
        {computing(readingsOf(pages::power, {"3", "-1"})),
         "Rechnet … basis\u00A0=\u00A03 und expon\u00A0=\u00A0\u22121"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.text, c.expected);
        // The style check answers with the fault it finds, so an empty text passes.
        EXPECT_EQ(teachingstyle::houseStyleFault(c.text), "") << c.text;
    }
}

} // namespace
} // namespace tavelin::teaching
