// What the outcome of an own version says besides each result: why nothing was compared, which
// results have no high-level value, a number cut to a Word, and a loop that agreed by running
// 2^32 times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin::teaching
{

// "A = 70000 passt nicht in ein Word …": the number as given, and what the page computes with.
std::string cutToWord(std::string_view variable, std::int64_t given, std::uint16_t used);
// Nothing to compare: `numbers` as numbersText() writes them, and numbers that would give
// `results` results.
std::string nothingCompared(std::string_view numbers, std::string_view better, std::size_t results);
// Results that the high-level column never computes, because it stops at a division by zero.
std::string noHighLevelValue(const std::vector<std::string> &names, std::string_view divisor,
                             std::string_view compared);
// Elements of x the own version wrote although the high-level column leaves them 0.
std::string writtenBeyond(const std::vector<std::string> &names);
// The same values, although a loop ran 2^32 times; `withLoop`: it ended with `loop`.
std::string sameAfterWrappedLoop(bool withLoop);

} // namespace tavelin::teaching
