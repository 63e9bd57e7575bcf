// The explanations' house style, checked on every text a teaching test looks at.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "machine/instructionset.h"

namespace teachingstyle
{

namespace detail
{

inline bool isWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

inline bool isWordAt(std::string_view text, std::size_t at, std::string_view word)
{
    return text.substr(at, word.size()) == word && (at == 0 || !isWordByte(text[at - 1])) &&
           (at + word.size() == text.size() || !isWordByte(text[at + word.size()]));
}

inline bool startsLowerCase(std::string_view text)
{
    if (text.empty())
        return false;
    if (std::islower(static_cast<unsigned char>(text[0])))
        return true;
    for (const std::string_view umlaut : {"ä", "ö", "ü", "ß"}) {
        if (text.starts_with(umlaut))
            return true;
    }
    return false;
}

inline std::string at(const std::string &what, std::size_t position)
{
    return what + " at " + std::to_string(position);
}

// The mnemonics of the listings, as the listings write them.
inline constexpr std::array<std::string_view, 11> mnemonics = {
    "mov", "add", "sub", "mul", "div", "cmp", "inc", "jg", "jmp", "jne", "loop"};

// The glossary's one name for each thing, and the other names it replaces.
struct Variant {
    std::string_view wrong;
    std::string_view right;
};
inline constexpr std::array<Variant, 18> variants = {{
    {"Carry", "Übertragsflag CF"},
    {"Zero-Flag", "Nullflag ZF"},
    {"Zeroflag", "Nullflag ZF"},
    {"Sign-Flag", "Vorzeichenflag SF"},
    {"Overflow", "Überlaufflag OF"},
    {"Übertrags-Flag", "Übertragsflag CF"},
    {"Null-Flag", "Nullflag ZF"},
    {"Vorzeichen-Flag", "Vorzeichenflag SF"},
    {"Überlauf-Flag", "Überlaufflag OF"},
    {"Feld x", "Array x"},
    {"Felds x", "Array x"},
    {"Feldes x", "Array x"},
    {"Feld für", "Eingabefeld für"},
    {"Schreibbefehl", "Speicherbefehl"},
    {"Assemblerbefehl", "Assembler-Befehl"},
    {"Assembler-Liste", "Assembler-Befehle"},
    {"Doppelschleife", "Doppel-Schleife"},
    {"ergeb bleibt", "ergeb behält den Wert"},
}};

// Each flag's one name goes with its abbreviation.
inline constexpr std::array<Variant, 4> flagNames = {{{"Übertragsflag", " CF"},
                                                      {"Nullflag", " ZF"},
                                                      {"Vorzeichenflag", " SF"},
                                                      {"Überlaufflag", " OF"}}};

// The text with every quoted span „…“ blanked: what was typed or is quoted is data, not prose.
// Empty `fault` when the quotation marks pair up.
inline std::string prose(const std::string &text, std::string &fault)
{
    std::string result;
    bool open = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = std::string_view(text).substr(i);
        if (rest.starts_with("„") || rest.starts_with("“")) {
            const bool opening = rest.starts_with("„");
            if (opening == open) {
                fault = at(opening ? "„ inside a quotation" : "“ without „", i);
                return {};
            }
            open = opening;
            result += rest.substr(0, 3);
            i += 3;
            continue;
        }
        result += open ? 'q' : text[i];
        ++i;
    }
    if (open)
        fault = "„ never closed";
    return result;
}

} // namespace detail

// The house style every text the program adds keeps, or where the text breaks it: German quotation
// marks „…“ only; the minus sign "−" (U+2212), never "-", for negative numbers and differences;
// after ": " a capital; no sentence opening with a mnemonic ("Der Befehl jg …"), mnemonics in
// lower case as in the listings; one name per flag, with its abbreviation ("Übertragsflag CF");
// the glossary's terms ("Array x", "Eingabefeld", "Speicherbefehl", "Assembler-Befehle",
// "Doppel-Schleife", "(A − 1)-mal", "2^32-mal (4294967296-mal)", "(−1) hoch …"); registers as
// subjects without "hält". Quoted spans are data and only their quotation marks are checked.
inline std::string houseStyleFault(const std::string &original)
{
    using namespace detail;
    std::string text = original;
    for (std::size_t nbsp; (nbsp = text.find("\u00A0")) != std::string::npos;)
        text.replace(nbsp, 2, " ");
    for (const std::string_view mark : {"\"", "»", "«", "”", "‚", "‘"}) {
        if (const auto i = text.find(mark); i != std::string::npos)
            return at("quotation mark " + std::string(mark), i);
    }
    std::string fault;
    const std::string p = prose(text, fault);
    if (!fault.empty())
        return fault;

    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::string_view rest = std::string_view(p).substr(i);
        const bool numberFollows = i + 1 < p.size() && std::isdigit((unsigned char)p[i + 1]);
        if (p[i] == '-' && numberFollows && (i == 0 || p[i - 1] == ' ' || p[i - 1] == '('))
            return at("ASCII minus before a number", i);
        if (rest.starts_with(" - "))
            return at("ASCII minus between spaces", i);
        if (rest.starts_with("  "))
            return at("two spaces", i);
        if (rest.starts_with("Ctrl+") || rest.starts_with("Shift+"))
            return at("a key not named as on a German keyboard (Strg, Umschalt)", i);
        if (rest.starts_with(": ") && startsLowerCase(rest.substr(2)))
            return at("lower case after a colon", i);
        const bool sentenceStart =
            i == 0 ||
            (i >= 2 && p[i - 1] == ' ' &&
             std::string_view(".!?:").find(p[i - 2]) != std::string_view::npos) ||
            p[i - 1] == '\n';
        for (const std::string_view mnemonic : mnemonics) {
            if (sentenceStart && isWordAt(p, i, mnemonic))
                return at("a sentence opening with " + std::string(mnemonic), i);
            std::string upper(mnemonic), capital(mnemonic);
            for (char &c : upper)
                c = static_cast<char>(std::toupper((unsigned char)c));
            capital[0] = upper[0];
            if (isWordAt(p, i, upper) || isWordAt(p, i, capital))
                return at(std::string(mnemonic) + " not written as in the listing", i);
        }
        for (const Variant &variant : variants) {
            if (rest.starts_with(variant.wrong))
                return at("\"" + std::string(variant.wrong) + "\" for \"" +
                              std::string(variant.right) + "\"",
                          i);
        }
        for (const Variant &flag : flagNames) {
            std::string_view after = rest.substr(std::min(flag.wrong.size(), rest.size()));
            if (after.starts_with("s ")) // genitive: "des Übertragsflags CF"
                after.remove_prefix(1);
            if (rest.starts_with(flag.wrong) && !after.starts_with(flag.right))
                return at(std::string(flag.wrong) + " without" + std::string(flag.right), i);
        }
        if ((rest.starts_with(" Mal") || rest.starts_with("-Mal")) && i > 0 &&
            (std::isdigit((unsigned char)p[i - 1]) || p[i - 1] == ')' || p[i - 1] == 'A'))
            return at("a count written \"Mal\" for \"-mal\"", i);
        for (const tavelin::isa::Register &row : tavelin::isa::registers) {
            std::string reg(row.name);
            for (char &c : reg)
                c = static_cast<char>(std::toupper((unsigned char)c));
            if (isWordAt(p, i, reg) && rest.substr(reg.size()).starts_with(" hält"))
                return at("\"" + reg + " hält\" for \"in " + reg + " steht\"", i);
        }
        if (rest.starts_with("2^32-mal") && !rest.substr(8).starts_with(" (4294967296-mal)"))
            return at("2^32-mal without (4294967296-mal)", i);
        if (rest.starts_with("− ") && i > 0 && p[i - 1] == ' ') {
            std::size_t end = i + 4; // after "− "
            while (end < p.size() && std::isdigit((unsigned char)p[end]))
                ++end;
            if (end > i + 4 && std::string_view(p).substr(end).starts_with("-mal"))
                return at("a difference before -mal without parentheses", i);
        }
        if (rest.starts_with("−") && (i == 0 || p[i - 1] != '(')) {
            std::size_t end = i + 3;
            while (end < p.size() && std::isdigit((unsigned char)p[end]))
                ++end;
            if (end > i + 3 && std::string_view(p).substr(end).starts_with(" hoch"))
                return at("a negative basis without parentheses", i);
        }
    }
    return {};
}

} // namespace teachingstyle
