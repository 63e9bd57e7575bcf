// The notes on an own version's outcome as a whole.
#include "teaching/verdicts.h"

#include <algorithm>

#include "pages/arithmetic.h"
#include "teaching/facts.h"
#include "teaching/numbertext.h"

namespace tavelin::teaching
{
namespace
{

// "x4 und x5", "x[0], x[6] und x[7]"
std::string listed(const std::vector<std::string> &names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the last of several names is preceded by " und ", the ones between by a comma. A
        // single name gets neither, and an empty list gives an empty text.
        if (i > 0)
            text += i + 1 == names.size() ? " und " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

// `used` is put into the sentence as passed, without a check against `given`: the caller must
// already have cut it to the low 16 bits, as 70000 - 65536 = 4464 for 70000.
std::string cutToWord(std::string_view variable, std::int64_t given, std::uint16_t used)
{
    const std::string name(variable);
    return name + " = " + number(given) +
           " passt nicht in ein Word (16 Bit ohne Vorzeichen, 0 bis 65535). Wie die Seite "
           "behält die eigene Fassung davon nur die unteren 16 Bit und rechnet mit " +
           name + " = " + number(used) + ".";
}

// `results` has to be the count that the numbers in `better` lead to, since nothing here works it
// out. Only 1 takes the singular.
std::string nothingCompared(std::string_view numbers, std::string_view better, std::size_t results)
{
    return "Mit " + std::string(numbers) +
           " gibt es nichts zu vergleichen: Die Pascal-Spalte hat bei dieser Eingabe kein "
           "Ergebnis, und die eigene Fassung schreibt keines, das sich vergleichen ließe. Das "
           "zählt nicht als „gleich“. Geprüft werden kann zum Beispiel mit " +
           std::string(better) + " (" + number(static_cast<std::int64_t>(results)) +
           (results == 1 ? " Ergebnis" : " Ergebnisse") + " zum Vergleichen).";
}

std::string noHighLevelValue(const std::vector<std::string> &names, std::string_view divisor,
                             std::string_view compared)
{
    // Two verbs follow their lists separately: the first the size of `names`, the second the text
    // of `compared`, where " und " means several. So `compared` has to be joined as listed() does
    // it; with commas alone it would get "wird".
    return listed(names) + (names.size() == 1 ? " hat" : " haben") + " bei " +
           std::string(divisor) + " = 0 keinen Pascal-Wert: Die Pascal-Spalte bricht vorher mit „" +
           std::string(divisionByZero) + "“ ab. " +
           (compared.empty()
                ? std::string("Verglichen wird nichts.")
                : "Verglichen " +
                      std::string(compared.find(" und ") != std::string_view::npos ? "werden"
                                                                                   : "wird") +
                      " nur " + std::string(compared) + ".");
}

std::string writtenBeyond(const std::vector<std::string> &names)
{
    constexpr std::size_t shown = 5;
    // The smaller of the two counts keeps the end iterator inside a list of fewer than five names.
    std::vector<std::string> some(
        names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), shown)));
    // The remainder goes in as one more name, so that listed() puts " und " before it: eight names
    // end in "x[4] und weitere 3" if they start at x[0].
    if (names.size() > shown)
        some.push_back("weitere " + number(static_cast<std::int64_t>(names.size() - shown)));
    return "Die eigene Fassung schreibt auch in " + listed(some) +
           (names.size() == 1 ? ". Dort schreibt die Pascal-Spalte nichts, dieses Element bleibt 0."
                              : ". Dort schreibt die Pascal-Spalte nichts, diese Elemente bleiben "
                                "0.");
}

std::string sameAfterWrappedLoop(bool withLoop)
{
    // The shift is done in 64 bits because 2^32 does not fit a 32-bit int.
    return "Gleiche Werte, aber nicht, weil die eigene Schleife übersprungen wurde. " +
           (withLoop ? facts::loopFromZero()
                     : "Eine Schleife der eigenen Fassung ist " +
                           facts::passes(std::uint64_t{1} << 32) + " gelaufen.") +
           " Dass danach dieselben Werte wie in der Pascal-Spalte stehen, liegt also nicht daran, "
           "dass beide Schleifen dasselbe getan haben.";
}

} // namespace tavelin::teaching
