// The house style check itself: each rule catches its fault, and the style it asks for passes.
#include <gtest/gtest.h>

#include "teachingstyle.h"

namespace
{

TEST(HouseStyle, CatchesEachFault)
{
    const char *const faulty[] = {
        "Der Rest ist -3.",                                 // ASCII minus before a number
        "Es gilt A - B.",                                   // ASCII minus between spaces
        "Hier  steht 1.",                                   // two spaces
        "So ist es: der Befehl springt.",                   // lower case after a colon
        "jg springt, wenn ZF = 0 ist.",                     // a sentence opening with jg
        "Das ist wahr. mov x3, ax speichert nur AX.",       // ... or with mov
        "Der Befehl JG springt.",                           // mnemonic in capitals
        "Der Befehl Loop zählt.",                           // ... or capitalised
        "Es bricht mit »Division durch Null« ab.",          // other quotation marks
        "Es bricht mit \"Division durch Null\" ab.",        //
        "Es bricht mit „Division durch Null ab.",           // a quotation never closed
        "Der Übertrag geht ins Carry-Flag.",                // the flag's other name
        "Der Übertrag geht ins Übertragsflag.",             // the flag's name without CF
        "Das Element i des Felds x.",                       // "Array x"
        "Das Feld für A war leer.",                         // "Eingabefeld"
        "Mit jedem Schreibbefehl.",                         // "Speicherbefehl"
        "Die Doppelschleife läuft.",                        // "Doppel-Schleife"
        "Sie wiederholt sie A − 1 Mal.",                    // "(A − 1)-mal"
        "Sie läuft A − 1-mal.",                             //
        "Die Schleife läuft 2^32-mal.",                     // "2^32-mal (4294967296-mal)"
        "Es ist −1 hoch 4294967294.",                       // "(−1) hoch"
        "AX hält den Quotienten.",                          // "in AX steht"
        "Die Pascal-Schleife läuft nicht, ergeb bleibt 1.", // reads as a typo
    };
    for (const char *text : faulty)
        EXPECT_NE(teachingstyle::houseStyleFault(text), "") << text;
}

TEST(HouseStyle, PassesTheStyleItAsksFor)
{
    const char *const fine[] = {
        "Der Befehl jg springt nach @1, wenn ZF = 0 und SF = OF ist.",
        "Es ist (−1) hoch 4294967294, und die Schleife läuft (A − 1)-mal.",
        "Sie läuft 2^32-mal (4294967296-mal). Also springt jg nicht.",
        "„-$1F“ im Eingabefeld für A: Vor $ darf kein Vorzeichen stehen.", // quoted text is data
        "Der Übertrag geht ins Übertragsflag CF. Der Wert des Übertragsflags CF ist 1.",
        "Binär (16 Bit): 0000 0000 0000 0001",
        "Hier\u00A0ist\u00A0ZF\u00A0=\u00A00.",
    };
    for (const char *text : fine)
        EXPECT_EQ(teachingstyle::houseStyleFault(text), "") << text;
}

} // namespace
