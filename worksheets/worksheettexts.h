// Every fixed text of the worksheets, in one table: what a sheet prints, the dialog's labels, the
// messages about saving, the command line's messages and the step panel's button. The code that
// shows them takes them from here, and `all` hands the whole table to whoever lists the
// program's texts. "%1", "%2" ... stand for what is filled in, as QString::arg reads them.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tavelin::worksheet::texts
{

// Both members are views that own nothing, so whatever they point to has to outlive the Text. The
// constants below meet this by using string literals, which exist for the whole run; a Text built
// from a temporary std::string would dangle. `where` is not a key, since many entries share the
// same one, and `text` alone is not unique either: classLabel and dialogName both read
// "Arbeitsblatt".
struct Text {
    std::string_view where; // where a reader meets it
    std::string_view text;
};

// `text` with %1, %2 ... replaced by `values` in one pass: a value that holds "%1" stays as it is.
std::string fill(const Text &text, std::initializer_list<std::string_view> values);

// Every text below, in the order they are declared.
std::span<const Text> all();

// --- The sheet ---
inline constexpr Text sheetTitle{"Arbeitsblatt", "Seite %1: %2"};
// The program's name and number are written out here and again in fileName, so a change to one
// does not reach the other.
inline constexpr Text programName{"Arbeitsblatt", "Tavelin 2: Assemblerbefehle"};
// Takes three values, in the order in which they are printed from left to right, separated by
// middle dots.
inline constexpr Text footer{"Arbeitsblatt, Fußzeile", "%1 · %2 · %3"};
inline constexpr Text sheetOfSheets{"Arbeitsblatt, Fußzeile", "Blatt %1 von %2"};
inline constexpr Text solutionLabel{"Arbeitsblatt, Fußzeile", "Lösung"};
inline constexpr Text classLabel{"Arbeitsblatt, Fußzeile", "Arbeitsblatt"};
inline constexpr Text documentTitle{"Arbeitsblatt, Titel des Dokuments", "Arbeitsblatt %1"};
inline constexpr Text solutionTitle{"Arbeitsblatt", "Lösung zu %1"};
inline constexpr Text nameLine{"Arbeitsblatt für die Klasse",
                               "Name: ______________________________\u2003Klasse: "
                               "__________\u2003Datum: ________________"};
inline constexpr Text inputs{"Arbeitsblatt", "Eingabe: %1"};
// %1 occurs twice and has to be replaced in both places. %2 is the number as entered and %3 what
// remains of it in the lower 16 bits: an entry of 70000 gives 70000 - 65536 = 4464, and -1 gives
// 65535.
inline constexpr Text tooWideForAWord{
    "Arbeitsblatt, Eingabe",
    "%1 = „%2“ passt nicht in ein Word (0 bis 65535). Gerechnet wurde mit den unteren 16 Bit: "
    "%1 = %3."};
inline constexpr Text highLevelListing{"Arbeitsblatt", "Pascal-Befehle"};
inline constexpr Text registerListing{"Arbeitsblatt", "Assembler-Befehle"};
inline constexpr Text highLevelResults{"Arbeitsblatt", "Werte der Pascal-Befehle"};
inline constexpr Text registerResults{"Arbeitsblatt", "Werte der Assembler-Befehle"};
inline constexpr Text stoppedWith{"Arbeitsblatt", "Der Klick brach mit der Meldung „%1“ ab."};
inline constexpr Text marksExplained{
    "Arbeitsblatt", "Hinterlegt und fett: Der Wert weicht von der Pascal-Spalte ab, wie im "
                    "Programm markiert."};
inline constexpr Text causesHeading{"Arbeitsblatt", "Erklärungen zu den Ergebnissen"};
// %1 is the file and %2 its folder, as two separate values and not one path.
inline constexpr Text savedNote{"Arbeitsblatt, gespeichert", "Gespeichert: „%1“ im Ordner „%2“."};
inline constexpr Text traceHeading{"Arbeitsblatt", "Ablauf Schritt für Schritt"};
// Explains the signs used in the table. classInstruction gives the same meanings to "?" and "–"
// for the pupils, so a change to a sign or its meaning belongs in both texts, or a completed class
// sheet would no longer agree with its solution.
inline constexpr Text solutionExplained{
    "Arbeitsblatt, Lösung",
    "Register und Flags nach jedem Befehl, wie sie die Einzelschritt-Anzeige zeigt; fett, was der "
    "Befehl geändert hat; „?“ bei einem Register, dessen Wert noch nicht feststeht (noch nicht "
    "geschrieben oder aus unbekannten Bits berechnet), und bei einem Flag, das der Befehl "
    "unbestimmt lässt; „–“, wo noch kein Befehl das Flag gesetzt hat. „Pascal“ nennt die "
    "Pascal-Zeile, die der Befehl ausführt."};
// %1 is the number of steps already filled in. The wording around it is plural, so it reads
// properly from 2 upwards.
inline constexpr Text classInstruction{
    "Arbeitsblatt für die Klasse",
    "Trage nach jedem Befehl ein, was in den Registern (dezimal und hexadezimal) und in den Flags "
    "steht: „?“ bei einem Register, dessen Wert noch nicht feststeht; bei einem Flag 0 oder 1, "
    "„?“, wo der Befehl es unbestimmt lässt, und „–“, wo noch kein Befehl es gesetzt hat. Die "
    "ersten %1 Schritte sind vorgegeben."};

// The trace table's columns, as printed and in the CSV file.
inline constexpr Text stepColumn{"Arbeitsblatt, Tabelle", "Schritt"};
inline constexpr Text lineColumn{"Arbeitsblatt, Tabelle", "Zeile"};
inline constexpr Text instructionColumn{"Arbeitsblatt, Tabelle", "Befehl"};
inline constexpr Text highLevelColumn{"Arbeitsblatt, Tabelle", "Pascal"};
// The CSV file's heading for the Pascal line is worded differently from the printed one,
// highLevelColumn, so the two are separate entries.
inline constexpr Text csvHighLevelColumn{"CSV-Tabelle", "Pascal-Zeile"};
// %1 is the heading of the column whose hexadecimal form this one holds: "AX" gives "AX hex".
inline constexpr Text csvPatternColumn{"CSV-Tabelle", "%1 hex"};
inline constexpr Text csvNoteColumn{"CSV-Tabelle", "Hinweis"};
// The row for the passes of a loop that the table leaves out.
inline constexpr Text onePass{"Arbeitsblatt, Tabelle", "Durchlauf %1"};
// For two or more passes in a row; a single one uses onePass, which avoids a range such as "3 bis
// 3".
inline constexpr Text passes{"Arbeitsblatt, Tabelle", "Durchlauf %1 bis %2"};
// %1 fits a filled onePass or passes, as the sentence needs its subject there. With passes 3 to 5
// left out of 10, the row begins "Durchlauf 3 bis 5 ausgelassen: 3 von 10 Durchläufen insgesamt",
// and %6 is 5, the last pass left out, whose final state the row shows. %4 and %5 count steps of
// the table, not passes.
inline constexpr Text leftOut{"Arbeitsblatt, Tabelle",
                              "%1 ausgelassen: %2 von %3 Durchläufen insgesamt, Schritt %4 bis "
                              "%5. Die Werte dieser Zeile sind der Stand nach Durchlauf %6."};
// Holds no extension, because a worksheet can become either a .pdf or a .csv file. Page 3 gives
// "Tavelin2-Seite3".
inline constexpr Text fileName{"Dateiname", "Tavelin2-Seite%1"};

// --- The dialog ---
inline constexpr Text dialogTitle{"Arbeitsblatt-Dialog", "Arbeitsblatt – %1"};
inline constexpr Text dialogName{"Arbeitsblatt-Dialog", "Arbeitsblatt"};
inline constexpr Text dialogDescription{
    "Arbeitsblatt-Dialog", "Arbeitsblatt zu diesem Klick drucken oder speichern: Eingaben, "
                           "Pascal-Befehle und Assembler-Befehle mit den Werten beider Spalten "
                           "und die Tabelle der Register und Flags nach jedem Befehl."};
inline constexpr Text outputGroup{"Arbeitsblatt-Dialog", "Ausgabe"};
// In Qt labels the '&' is not displayed but marks the next letter as the keyboard shortcut with
// Alt. The dialog's marked letters are D, P, C, L, K, B and G; a new or reworded label needs a
// letter outside this set, or the shortcut becomes ambiguous.
inline constexpr Text printChoice{"Arbeitsblatt-Dialog", "&Drucken …"};
inline constexpr Text pdfChoice{"Arbeitsblatt-Dialog", "Als &PDF-Datei speichern …"};
inline constexpr Text csvChoice{
    "Arbeitsblatt-Dialog",
    "Nur die Tabelle als &CSV-Datei speichern (für eine Tabellenkalkulation) …"};
inline constexpr Text versionGroup{"Arbeitsblatt-Dialog", "Fassung"};
inline constexpr Text solutionsChoice{"Arbeitsblatt-Dialog", "Mit &Lösungen"};
inline constexpr Text classChoice{
    "Arbeitsblatt-Dialog", "Für die &Klasse, mit leeren Kästchen und der Lösung als letzter Seite"};
inline constexpr Text bothChoice{"Arbeitsblatt-Dialog",
                                 "&Beides (erst die Lösung, dann die Fassung für die Klasse)"};
inline constexpr Text passesLabel{"Arbeitsblatt-Dialog", "Durchläufe &ganz zeigen:"};
// Says in full what passesLabel shortens, and has no '&', so it can be used where a shortcut mark
// would appear as a literal character.
inline constexpr Text passesName{"Arbeitsblatt-Dialog",
                                 "Durchläufe der Schleife, die ganz gezeigt werden"};
// Example for the rule in this text: with 2 passes chosen, 10 in total and CF = 1 first in pass 6,
// passes 1, 2, 6 and 10 appear in full, and two rows stand for 3 to 5 and 7 to 9.
inline constexpr Text passesTip{
    "Arbeitsblatt-Dialog", "Die Tabelle zeigt so viele Durchläufe der Schleife ganz, dazu den, in "
                           "dem zuerst CF = 1 wird, und den letzten; Zeilen dazwischen sagen, wie "
                           "viele ausgelassen sind."};
inline constexpr Text noLoopTip{"Arbeitsblatt-Dialog",
                                "Diese Seite hat keine Schleife: Die Tabelle zeigt jeden Befehl."};
inline constexpr Text filledGroup{"Arbeitsblatt-Dialog",
                                  "In der Fassung für die Klasse ausgefüllt lassen"};
inline constexpr Text filledColumn{"Arbeitsblatt-Dialog", "Spalte %1 ausgefüllt lassen"};
inline constexpr Text printButton{"Arbeitsblatt-Dialog", "Drucken …"};
inline constexpr Text saveButton{"Arbeitsblatt-Dialog", "Speichern …"};
inline constexpr Text cancelButton{"Arbeitsblatt-Dialog", "Abbrechen"};
inline constexpr Text saveTitle{"Arbeitsblatt-Dialog", "Arbeitsblatt speichern"};
// Qt's file dialogs take the pattern in parentheses as the actual filter and the words before it
// as its description, so "(*.pdf)" has to keep this form when the wording changes. The same holds
// for csvFilter.
inline constexpr Text pdfFilter{"Arbeitsblatt-Dialog", "PDF-Dokumente (*.pdf)"};
inline constexpr Text csvFilter{"Arbeitsblatt-Dialog", "CSV-Tabellen (*.csv)"};

// --- Printing on a computer without a printer: what to do instead ---
inline constexpr Text printTitle{"Drucken", "Arbeitsblatt drucken"};
inline constexpr Text noPrinter{"Drucken", "Dieses Programm findet keinen Drucker."};
// Quotes the label of printButton word for word, including the space and the ellipsis. If that
// label changes, this text has to follow, or it sends the reader to a button that does not exist.
inline constexpr Text noPrinterHelp{
    "Drucken", "Das Arbeitsblatt lässt sich stattdessen als PDF-Datei speichern und an einem "
               "Rechner mit Drucker ausdrucken. Sobald in den Einstellungen des Systems ein "
               "Drucker eingerichtet ist, öffnet „Drucken …“ hier das Fenster zum Drucken."};
inline constexpr Text pdfInsteadButton{"Drucken", "Als PDF-Datei speichern …"};

// --- Saving: why a file could not be written; each message ends with nothingSaved ---
inline constexpr Text noFileName{"Speichern", "Es fehlt ein Dateiname."};
// The chosen name itself is an existing folder. folderIsAFile is the reverse case, where the part
// of the path meant as the folder is a file, and noSuchFolder covers a folder that is missing
// altogether.
inline constexpr Text isAFolder{"Speichern", "„%1“ ist ein Ordner, keine Datei."};
inline constexpr Text noSuchFolder{"Speichern", "Den Ordner „%1“ gibt es nicht."};
inline constexpr Text folderIsAFile{"Speichern", "„%1“ ist kein Ordner, sondern eine Datei."};
// %1 is the folder here, whereas cannotCreate and notWritten take the file. Passing the wrong one
// still gives a fluent but false sentence.
inline constexpr Text noWritePermission{
    "Speichern",
    "In den Ordner „%1“ darf dieses Programm nicht schreiben (keine Schreibberechtigung)."};
// Names two possible causes because it is the general case, while noWritePermission is for a
// folder known to refuse writing.
inline constexpr Text cannotCreate{
    "Speichern", "Die Datei „%1“ lässt sich nicht anlegen: In diesen Ordner kann nicht geschrieben "
                 "werden, oder der Name ist dort nicht erlaubt."};
inline constexpr Text notWritten{
    "Speichern",
    "Die Datei „%1“ konnte nicht ganz geschrieben werden. Vielleicht ist der Datenträger voll."};
inline constexpr Text nothingSaved{"Speichern", "Es wurde nichts gespeichert."};

// --- The command line: one line each, for a worksheet written without a window ---
inline constexpr Text unknownArgument{
    "Kommandozeile", "Unbekannte Angabe „%1“. Möglich sind --worksheet SEITE, --numbers ZAHLEN, "
                     "--class oder --both, --passes N und --out DATEI.pdf oder DATEI.csv."};
inline constexpr Text givenTwice{"Kommandozeile", "%1 ist zweimal angegeben."};
inline constexpr Text missingPage{"Kommandozeile",
                                  "Es fehlt --worksheet mit der Nummer der Seite (1 bis 4)."};
// The page range is written out as fixed text here and in missingPage and noPage, not filled in.
// Adding a page means editing all three.
inline constexpr Text unknownPage{"Kommandozeile",
                                  "Eine Seite „%1“ gibt es nicht: Die Seiten sind 1, 2, 3 und 4."};
// %2 is what should follow --numbers on this page. oneNumber and twoNumbers use %1 and %2 in the
// same way and add %3 for what was entered instead.
inline constexpr Text missingNumbers{"Kommandozeile",
                                     "Es fehlen die Zahlen: Seite %1 rechnet mit --numbers %2."};
inline constexpr Text oneNumber{"Kommandozeile",
                                "Seite %1 rechnet mit einer Zahl: --numbers %2, nicht „%3“."};
inline constexpr Text twoNumbers{
    "Kommandozeile",
    "Seite %1 rechnet mit zwei Zahlen, durch ein Komma getrennt: --numbers %2, nicht „%3“."};
inline constexpr Text emptyNumber{"Kommandozeile", "Die Zahl für %1 fehlt: --numbers %2."};
// %1 is the rejected entry and %2 the input it was meant for. In emptyNumber, which has no entry
// to quote, the input moves to %1 and %2 is the text after --numbers.
inline constexpr Text notANumber{
    "Kommandozeile", "„%1“ für %2 ist keine Zahl. Erlaubt sind ganze Zahlen wie „300“ oder „-1“ "
                     "und hexadezimale nach „$“, „x“ oder „0x“ wie „$FFFF“."};
// The limits are those of a signed 32-bit number. Hexadecimal entries go up to the full 32-bit
// pattern, so "$FFFFFFFF" is within the stated range, while 4294967295, the same bits in decimal,
// is not. The range is wider than a Word: 70000 lies inside it and is a case for tooWideForAWord.
inline constexpr Text numberOutOfRange{
    "Kommandozeile", "„%1“ für %2 ist keine Zahl, die ein Integer fasst: Erlaubt sind "
                     "„-2147483648“ bis „2147483647“, hexadezimal bis „$FFFFFFFF“."};
// The upper limit is %2 here but %1 in noPasses, which has no entry to quote. It is filled in both
// times, so the texts need no change when the limit does.
inline constexpr Text badPasses{"Kommandozeile",
                                "„%1“ nach --passes ist keine ganze Zahl von 0 bis %2."};
inline constexpr Text classAndBoth{
    "Kommandozeile", "Nur eines von beiden: --class (für die Klasse, die Lösung als letzte "
                     "Seite) oder --both (erst die Lösung, dann die Fassung für die Klasse)."};
inline constexpr Text csvHasNoVersions{
    "Kommandozeile", "Eine CSV-Datei ist nur die Tabelle mit allen Werten: --class und --both "
                     "gelten für eine PDF-Datei."};
inline constexpr Text missingOut{"Kommandozeile",
                                 "Es fehlt --out mit dem Namen der Datei (.pdf oder .csv)."};
// %1 is the file name as given. Its ending alone selects the format, as there is no separate
// option for that in the list of unknownArgument.
inline constexpr Text badExtension{
    "Kommandozeile", "„%1“: Der Name der Datei muss auf .pdf oder .csv enden; danach richtet "
                     "sich, was geschrieben wird."};
// An option at the end, or followed by another option instead of its value.
inline constexpr Text noPage{"Kommandozeile",
                             "Nach --worksheet fehlt die Nummer der Seite (1 bis 4)."};
inline constexpr Text noNumbers{
    "Kommandozeile", "Nach --numbers fehlen die Zahlen, durch ein Komma getrennt, etwa „300,300“."};
inline constexpr Text noPasses{
    "Kommandozeile",
    "Nach --passes fehlt, wie viele Durchläufe die Tabelle ganz zeigt (0 bis %1)."};
// For --out without a value; missingOut is for a command line that lacks --out altogether. The
// pairs noPage and missingPage, and noNumbers and missingNumbers, are divided in the same way.
inline constexpr Text noFile{"Kommandozeile",
                             "Nach --out fehlt der Name der Datei (.pdf oder .csv)."};

// --- The step panel's button ---
inline constexpr Text panelButton{"Einzelschritt-Anzeige", "Arbeitsblatt …"};
inline constexpr Text panelButtonName{"Einzelschritt-Anzeige",
                                      "Arbeitsblatt drucken oder speichern"};
// The shortcut is only mentioned in this text, not set by it, so "Strg+P" has to be kept in step
// with the key that really triggers the button.
inline constexpr Text panelButtonTip{
    "Einzelschritt-Anzeige",
    "Diesen Klick als Arbeitsblatt drucken oder speichern, mit der Tabelle der "
    "Register und Flags nach jedem Befehl (Strg+P)"};

} // namespace tavelin::worksheet::texts
