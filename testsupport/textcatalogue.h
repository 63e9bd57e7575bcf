// Every text the program adds to what the pages specify, for a fixed table of inputs that reaches
// each branch of the explanations: the listing help of every line, the readings of the edge
// numbers, the causes and notes of the edge clicks, every kind of failed field, the step notes
// and flag texts along each step session, and what the register box's description says of a
// click. The window's own texts (accessible names and descriptions, tooltips) are added by
// whoever has the window (texts/texts_main.cpp). `make texts` writes it all to build/texts.md.
#pragma once

#include <string>
#include <vector>

namespace tavelin::texts
{

struct Text {
    std::string section; // "Hilfe zu den Zeilen", "Schritt-Hinweise", ...
    std::string place;   // where the program shows it, and for which input
    std::string text;
    // Where the prose starts: the listing help quotes its line first ("mul cx: …"), and that
    // quote is listing text, not prose.
    std::size_t proseFrom = 0;

    std::string prose() const { return text.substr(proseFrom); }
};

// The texts the explanations make from the program's logic, in the order of the sections.
std::vector<Text> logicTexts();

// The whole catalogue as Markdown: a heading per section, a line per place and its text, and the
// number of texts at the top.
std::string markdown(const std::vector<Text> &texts);

} // namespace tavelin::texts
