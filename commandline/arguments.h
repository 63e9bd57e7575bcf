// The program's command line, read in one place: a worksheet (--worksheet), the check of handed-in
// files (--check), --help and --version; with none of these options the window opens. Every
// option with a value may be written "--option VALUE" or "--option=VALUE". Numbers are read with
// the page's field rules and refused with the sentences the worksheet gives (range included).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commandline/worksheetcommand.h"
#include "machine/machine.h"
#include "pages/page.h"
#include "worksheets/worksheettexts.h"

namespace tavelin::commandLine
{

// How the command line ends. 0 and 1 say what a check found; 2 that nothing was done as asked
// (the worksheet's status since its beginning); 3 that a hand-in could not be checked.
inline constexpr int allAgree = 0;
inline constexpr int someDiffer = 1;
inline constexpr int badCommand = 2;   // wrong arguments or numbers, or --out / --csv not written
inline constexpr int notCheckable = 3; // unreadable, no text, does not assemble, fault, step limit
static_assert(badCommand == worksheet::badCommand);

// A run takes at most this many steps with --steps.
inline constexpr std::uint64_t mostSteps = 100 * machine::defaultStepLimit;

struct Check {
    std::vector<std::string> files; // in the order given
    const pages::Page *page = nullptr;
    std::vector<std::vector<std::string>> numbers; // each set: one text for each of the fields
    std::optional<std::string> csv;                // the table for grading, when asked for
    std::uint64_t stepLimit = machine::defaultStepLimit;
};

enum class Task : std::uint8_t { window, help, version, worksheet, check };

struct Parsed {
    Task task = Task::window;
    std::optional<worksheet::Command> worksheet;
    std::optional<Check> check;
    std::string error; // one German line; when set, nothing is done and the status is badCommand
};

// Whether the arguments (those after the program's name) are for the command line: one of them
// is an option above. Qt's own ("-platform offscreen") and anything else open the window.
bool asksForCommandLine(std::span<const std::string> args);

Parsed parse(std::span<const std::string> args);

// The German help --help prints, with the exit statuses.
std::string help();
// "Tavelin 2: Assemblerbefehle 1.0"
std::string version();

namespace texts
{
using worksheet::texts::Text;
// Every text of the check's command line and of its report, in the order declared.
std::span<const Text> all();

inline constexpr Text unknownForCheck{
    "Kommandozeile", "Unbekannte Angabe „%1“. Möglich sind bei --check: --check DATEI.asm (auch "
                     "mehrere), --page SEITE, --numbers ZAHLEN (auch mehrmals), --steps N und "
                     "--csv DATEI.csv."};
inline constexpr Text checkAndWorksheet{
    "Kommandozeile", "Nur eines von beiden: --check (Abgaben prüfen) oder --worksheet (ein "
                     "Arbeitsblatt schreiben)."};
inline constexpr Text missingCheck{"Kommandozeile",
                                   "Es fehlt --check mit den Dateien, die geprüft werden sollen."};
inline constexpr Text noCheckFile{
    "Kommandozeile", "Nach --check fehlt die Datei, etwa „abgabe.asm“ oder „abgaben/*.asm“."};
inline constexpr Text missingCheckPage{"Kommandozeile",
                                       "Es fehlt --page mit der Nummer der Seite (1 bis 4)."};
inline constexpr Text noCheckPage{"Kommandozeile",
                                  "Nach --page fehlt die Nummer der Seite (1 bis 4)."};
inline constexpr Text noSteps{"Kommandozeile",
                              "Nach --steps fehlt, wie viele Befehle ein Lauf höchstens ausführt "
                              "(1 bis %1)."};
inline constexpr Text badSteps{"Kommandozeile",
                               "„%1“ nach --steps ist keine ganze Zahl von 1 bis %2."};
inline constexpr Text numbersRefused{"Kommandozeile",
                                     "--numbers %1: %2. So lehnt auch die Seite diese Zahl ab."};
inline constexpr Text noCsv{"Kommandozeile", "Nach --csv fehlt der Name der Datei (.csv)."};
inline constexpr Text csvExtension{"Kommandozeile",
                                   "„%1“: Der Name der Tabelle nach --csv muss auf .csv enden."};

// The check's report of several files: one line per file, and the count.
inline constexpr Text fileAgrees{"Prüfung, eine Zeile je Datei", "%1: gleich"};
inline constexpr Text fileDiffers{"Prüfung, eine Zeile je Datei", "%1: anders: %2 bei %3"};
inline constexpr Text fileNotCheckable{"Prüfung, eine Zeile je Datei", "%1: nicht prüfbar: %2"};
inline constexpr Text count{"Prüfung, Zählung", "%1: %2 gleich, %3 anders, %4 nicht prüfbar"};
inline constexpr Text files{"Prüfung, Zählung", "%1 Dateien"};
// A run that stopped: on standard output beside its numbers, and the message with its numbers.
inline constexpr Text stopped{"Prüfung, eine Datei",
                              "nicht prüfbar: Der Lauf brach in Zeile %1, Spalte %2 ab."};
inline constexpr Text stoppedAt{"Prüfung, Fehlermeldung", "Bei %1: %2"};
// The grading table's columns.
inline constexpr Text fileColumn{"Prüfung, CSV-Tabelle", "Datei"};
inline constexpr Text verdictColumn{"Prüfung, CSV-Tabelle", "Ergebnis"};
inline constexpr Text highLevelColumn{"Prüfung, CSV-Tabelle", "%1 Pascal"};
inline constexpr Text compareColumn{"Prüfung, CSV-Tabelle", "%1 gleich/anders"};
inline constexpr Text errorColumn{"Prüfung, CSV-Tabelle", "Fehler"};
inline constexpr Text lineColumn{"Prüfung, CSV-Tabelle", "Zeile"};
inline constexpr Text columnColumn{"Prüfung, CSV-Tabelle", "Spalte"};
inline constexpr Text agrees{"Prüfung, CSV-Tabelle", "gleich"};
inline constexpr Text differs{"Prüfung, CSV-Tabelle", "anders"};
inline constexpr Text notCheckableVerdict{"Prüfung, CSV-Tabelle", "nicht prüfbar"};
} // namespace texts

} // namespace tavelin::commandLine
