// The text catalogue: it reaches every kind of explanation, and every text in it keeps the house
// style, step notes and flag texts included.
#include <gtest/gtest.h>

#include <algorithm>

#include "teachingstyle.h"
#include "textcatalogue.h"

namespace tavelin::texts
{
namespace
{

// The text with the step panel's non-breaking spaces as plain ones.
std::string plain(std::string text)
{
    for (std::size_t at; (at = text.find("\u00A0")) != std::string::npos;)
        text.replace(at, 2, " ");
    return text;
}

const std::vector<Text> &catalogue()
{
    static const std::vector<Text> texts = logicTexts();
    return texts;
}

TEST(Catalogue, EveryTextKeepsTheHouseStyle)
{
    for (const Text &text : catalogue())
        EXPECT_EQ(teachingstyle::houseStyleFault(text.prose()), "")
            << text.section << ", " << text.place << ":\n"
            << text.text;
}

// The table of inputs reaches each branch: a text the walk should find, per section.
TEST(Catalogue, ReachesEveryKindOfExplanation)
{
    const auto has = [](const std::string &section, const std::string &fact) {
        return std::any_of(catalogue().begin(), catalogue().end(), [&](const Text &text) {
            return text.section == section && plain(text.text).find(fact) != std::string::npos;
        });
    };
    const std::pair<const char *, const char *> expected[] = {
        {"Hilfe zu den Zeilen", "div cx: Der Befehl div cx"},
        {"Hilfe zu den Zeilen", "loop @a1: Der Befehl loop"},
        {"Lesarten einer Zahl", "Bei 32 Bit zählt das oberste Bit (Bit 31)"},
        // every kind of field text the field rules refuse, and a Word from a wider number
        {"Ursachen und Hinweise nach einem Klick", "war leer"},
        {"Ursachen und Hinweise nach einem Klick", "nur Leerzeichen"},
        {"Ursachen und Hinweise nach einem Klick", "Eine Zahl beginnt mit einer Ziffer"},
        {"Ursachen und Hinweise nach einem Klick", "Nach dem Vorzeichen fehlen"},
        {"Ursachen und Hinweise nach einem Klick", "darf kein Vorzeichen stehen"},
        {"Ursachen und Hinweise nach einem Klick", "fehlen die hexadezimalen Ziffern"},
        {"Ursachen und Hinweise nach einem Klick", "steht noch ein Leerzeichen"},
        {"Ursachen und Hinweise nach einem Klick", "nur ganze Zahlen"},
        {"Ursachen und Hinweise nach einem Klick", "ist zu klein"},
        {"Ursachen und Hinweise nach einem Klick", "höchstens bis $FFFFFFFF"},
        {"Ursachen und Hinweise nach einem Klick", "Außerdem steht hinter der Zahl"},
        {"Ursachen und Hinweise nach einem Klick", "zuerst als Integer"},
        {"Ursachen und Hinweise nach einem Klick", "passt nicht in ein Word"},
        {"Ursachen und Hinweise nach einem Klick", "B = 0 ($0000)"},
        // each page's causes and notes
        {"Ursachen und Hinweise nach einem Klick", "braucht 17 Bit"},
        {"Ursachen und Hinweise nach einem Klick",
         "Die kleinste Zahl im Zweierkomplement mit 16 Bit"},
        {"Ursachen und Hinweise nach einem Klick", "also springt jg nicht"},
        {"Ursachen und Hinweise nach einem Klick", "aus verschiedenen Gründen"},
        {"Ursachen und Hinweise nach einem Klick", "2 hoch 40 = 1099511627776"},
        {"Beschreibung der Assembler-Werte nach einem Klick",
         "Der letzte Klick rechnete mit B = 0"},
        {"Beschreibung der Assembler-Werte nach einem Klick", "noch kein Wert"},
        // the step notes at each decisive step
        {"Schritt-Hinweise", "DX:AX, nicht AX allein"},
        {"Schritt-Hinweise", "Divisionsfehler"},
        {"Schritt-Hinweise", "also springt jg nach @1"},
        {"Schritt-Hinweise", "nichts gemessen"},
        {"Schritt-Hinweise", "dagegen schreibt bei A = 1"},
        {"Schritt-Hinweise", "über das Ende von Array x"},
        {"Schritt-Hinweise", "zum ersten Mal ein Produkt über 32 Bit"},
        {"Schritt-Hinweise", "die Basis ohne Vorzeichen: Das Bitmuster $FFFFFFFD"},
        {"Flags in der Einzelschritt-Anzeige", "Bisher hat kein Befehl"},
        {"Flags in der Einzelschritt-Anzeige", "der Befehl inc ecx"},
        {"Zeile „Element“ in der Einzelschritt-Anzeige", "(als Nächstes)"},
        {"Meldungen zu einer eigenen Fassung", "endet mit einem Doppelpunkt"},
        {"Meldungen zu einer eigenen Fassung", "Die Fassung enthält keinen Befehl."},
        {"Meldungen zu einer eigenen Fassung", "Die Adresse x − 2 liegt außerhalb"},
    };
    for (const auto &[section, fact] : expected)
        EXPECT_TRUE(has(section, fact)) << section << " lacks: " << fact;
}

} // namespace
} // namespace tavelin::texts
