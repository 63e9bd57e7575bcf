// The check of handed-in files without a window: its output and its exit status for a file that
// agrees, differs, does not assemble or stops with an error, for wrong arguments, for files as
// other editors write them, and for a whole class at once with its grading table.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "checkcommand.h"
#include "commandline/arguments.h"
#include "ownversionfile.h"
#include "pages/listings.h"

namespace
{

using namespace std::string_literals;
namespace cl = tavelin::commandLine;

// GoogleTest builds a new fixture for each test, so each has its own temporary directory and may
// reuse file names; the directory goes with the fixture.
class Check : public ::testing::Test
{
protected:
    // Writes the bytes and returns the full path. The QFile is destroyed on return, which closes
    // it, so the content is on disk before the caller starts a check.
    QString file(const QString &name, const QByteArray &text)
    {
        QFile out(dir.filePath(name));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. Opening without the Text flag keeps line ends as given, which the tests on
        // editors' files depend on.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return out.fileName();
    }
    // Takes the length from the std::string, so zero bytes inside the text are written too. Such
    // texts need the s suffix, or the literal would end at its first zero.
    QString file(const char *name, const std::string &text)
    {
        return file(QString::fromUtf8(name), QByteArray::fromStdString(text));
    }
    static std::string listingText(int page)
    {
        return std::string(tavelin::listings::text(tavelin::listings::page(page).registerLevel));
    }
    // The name is fixed, so a second call in the same test overwrites the first file.
    QString listing(int page) { return file("liste.asm", listingText(page)); }

    QTemporaryDir dir;
};

// Gets the division right by clearing DX, but stores 0 in x1 and never writes x2 and x3. It
// therefore always yields a mix of verdicts: x4 and x5 agree while an unwritten variable is
// reported as a question mark.
const std::string repaired = "asm\n mov ax, A\n mov cx, B\n mov dx, 0\n div cx\n mov x4, ax\n"
                             " mov x5, dx\n mov x1, 0\nend";
// The test of ECX before the loop matters: loop counts down first and then compares with 0, so
// starting at 0 would run 2^32 times. With jle, an exponent of 0 or below leaves the 1 in EAX, as
// the cases 3,0 and 3,-1 expect.
const std::string power = "asm\n   mov eax, 1\n   mov ecx, expon\n   cmp ecx, 0\n"
                          "   jle @a2\n   @a1:\n   mul basis\n   loop @a1\n"
                          "   @a2:\n   mov erg, eax\nend";

TEST_F(Check, PrintsEachSetOfNumbersWithItsResultsAndVerdicts)
{
    const QString own = file("abgabe.asm", repaired);
    // Each --numbers adds a set, computed and printed in the order given; the second also shows
    // that hexadecimal input is echoed in decimal.
    const CheckReport r =
        runCheck({"--check", own, "--page", "1", "--numbers", "300,300", "--numbers", "$FFFF,7"});
    EXPECT_EQ(r.status, cl::someDiffer);
    EXPECT_EQ(r.err, QString());
    // A variable that was never written counts as different even where Pascal's result is 0, as
    // for x2 with 300 and 300. The Pascal side is not cut to 16 bits: 300 · 300 stays 90000. In
    // the second set 65535 div 7 is 9362 remainder 1.
    EXPECT_EQ(r.out, "A = 300, B = 300\n"
                     "  x1 = 0, Pascal: 600, anders\n"
                     "  x2 = ?, Pascal: 0, anders\n"
                     "  x3 = ?, Pascal: 90000, anders\n"
                     "  x4 = 1, Pascal: 1, gleich\n"
                     "  x5 = 0, Pascal: 0, gleich\n"
                     "A = 65535, B = 7\n"
                     "  x1 = 0, Pascal: 65542, anders\n"
                     "  x2 = ?, Pascal: 65528, anders\n"
                     "  x3 = ?, Pascal: 458745, anders\n"
                     "  x4 = 9362, Pascal: 9362, gleich\n"
                     "  x5 = 1, Pascal: 1, gleich\n");
}

// Runs the command line by line through a table; a new case needs only an entry with its
// arguments, its status and one telling piece of the message.
TEST_F(Check, ExitStatus)
{
    const QString page1 = listing(1);
    const QString page4 = file("potenz.asm", power);
    const QString typo = file("tippfehler.asm", "asm\n   mov ax, A\n   mov x9, ax\nend"s);
    // The four characters before the first zero byte take columns 1 to 4, so the control character
    // is reported at column 5.
    const QString binary = file("bild.asm", "\x89PNG\0\0"s);
    // Each round takes two steps, inc and jmp. After 1000 steps the next instruction is inc again,
    // hence the position 3:4 in the expected message.
    const QString endless = file("endlos.asm", "asm\n @a1:\n   inc ax\n   jmp @a1\nend"s);
    const struct {
        const char *what;
        QStringList arguments;
        int status;
        QString says; // in the output or the error
    } cases[] = {
        {"agrees",
         {"--check", page1, "--page", "1", "--numbers", "300,30"},
         cl::allAgree,
         "x5 = 0, Pascal: 0, gleich"},
        {"agrees, with equals signs",
         {"--check=" + page1, "--page=1", "--numbers=300,30"},
         cl::allAgree,
         "x5 = 0, Pascal: 0, gleich"},
        {"agrees for every set",
         {"--check", page4, "--page", "4", "--numbers", "3,0", "--numbers", "3,-1", "--numbers",
          "-2,5"},
         cl::allAgree,
         "erg = -32, Pascal: -32, gleich"},
        {"differs in one set",
         {"--check", page1, "--page", "1", "--numbers", "300,30", "--numbers", "300,300"},
         cl::someDiffer,
         "x4 = 219, Pascal: 1, anders"},
        {"does not assemble",
         {"--check", typo, "--page", "1", "--numbers", "1,2"},
         cl::notCheckable,
         typo + ":3:8: "},
        {"divide error, with the file and the numbers",
         {"--check", page1, "--page", "1", "--numbers", "1,2", "--numbers", "5,0"},
         cl::notCheckable,
         page1 + ":13:5: Bei A = 5, B = 0: "},
        {"endless, stopped by its own limit",
         {"--check", endless, "--page", "1", "--numbers", "1,2", "--steps", "1000"},
         cl::notCheckable,
         endless + ":3:4: Bei A = 1, B = 2: Endlosschleife? Nach 1000 Schritten abgebrochen."},
        {"not a text file",
         {"--check", binary, "--page", "1", "--numbers", "1,2"},
         cl::notCheckable,
         binary + ":1:5: Die Datei ist keine Textdatei: In Zeile 1, Spalte 5 steht das "
                  "Steuerzeichen U+0000"},
        {"no such file",
         {"--check", dir.filePath("fehlt.asm"), "--page", "1", "--numbers", "1,2"},
         cl::notCheckable,
         dir.filePath("fehlt.asm") + ": Die Datei gibt es nicht."},
        {"page 5",
         {"--check", page1, "--page", "5", "--numbers", "1,2"},
         cl::badCommand,
         "Seite „5“ gibt es nicht"},
        {"no numbers", {"--check", page1, "--page", "1"}, cl::badCommand, "Es fehlen die Zahlen"},
        {"two numbers on page 3",
         {"--check", page1, "--page", "3", "--numbers", "7,8"},
         cl::badCommand,
         "Seite 3 rechnet mit einer Zahl"},
        {"out of range",
         {"--check", page1, "--page", "1", "--numbers", "1,4294967296"},
         cl::badCommand,
         "Erlaubt sind „-2147483648“ bis „2147483647“"},
        {"unknown switch at the end",
         {"--check", page1, "--page", "1", "--numbers", "1,2", "--laut"},
         cl::badCommand,
         "Unbekannte Angabe „--laut“. Möglich sind bei --check:"},
    };
    for (const auto &c : cases) {
        const CheckReport r = runCheck(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.what << "\n"
                                      << r.out.toStdString() << r.err.toStdString();
        // Looks in both streams together, so the table need not say where a text belongs; the two
        // checks below look at standard error alone.
        EXPECT_TRUE((r.out + r.err).contains(c.says)) << c.what << "\n"
                                                      << r.out.toStdString() << r.err.toStdString();
        if (!r.err.isEmpty()) {
            EXPECT_EQ(r.err.count('\n'), 1) << c.what << ": one line";
        }
        // In these cases the path is a separate argument: section gives an empty string for the
        // plain --check, and arguments[1] is the path that must start the message.
        if (c.status == cl::notCheckable) { // every message names its file in front
            EXPECT_TRUE(r.err.startsWith(c.arguments[0].section('=', 1) + c.arguments[1]))
                << c.what;
        }
    }
}

// The same listing as editors save it: each reads and agrees.
TEST_F(Check, ReadsFilesAsEditorsWriteThem)
{
    const std::string text = listingText(1);
    // Replaces each line feed by the given ending and leaves other bytes alone, so the variants
    // differ only in how the same listing is stored.
    const auto lineEnds = [&text](const std::string &end) {
        std::string out;
        for (const char c : text)
            out += c == '\n' ? end : std::string(1, c);
        return out;
    };
    // The byte order mark for UTF-16 with the low byte first.
    std::string utf16 = "\xFF\xFE";
    // Adding a zero byte after each character is enough for UTF-16 here, because the characters
    // lie below U+0100; \xF6 alone is ö in that range.
    for (const char c : lineEnds("\r\n") + "; L\xF6sung\r\n")
        utf16 += std::string{c, '\0'};
    std::string withNoBreakSpaces = text;
    // Turns four blanks at a time into two no-break spaces in UTF-8. The loop ends because the
    // replacement contains no ordinary blank, so each round leaves fewer of them.
    for (std::size_t at; (at = withNoBreakSpaces.find("    ")) != std::string::npos;)
        withNoBreakSpaces.replace(at, 4, "\xC2\xA0\xC2\xA0");
    const struct {
        const char *name;
        std::string bytes;
    } files[] = {
        {"windows1252.asm", lineEnds("\r\n") + "; Lösung von J\xFCrgen\r\n"},
        {"utf8bom.asm", "\xEF\xBB\xBF" + text + "; Lösung\n"},
        {"utf16.asm", utf16},
        {"mac.asm", lineEnds("\r")},
        {"web.asm", withNoBreakSpaces},
    };
    for (const auto &f : files) {
        const CheckReport r =
            runCheck({"--check", file(f.name, f.bytes), "--page", "1", "--numbers", "300,30"});
        EXPECT_EQ(r.status, cl::allAgree) << f.name << "\n"
                                          << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.err, QString()) << f.name;
    }
}

// Several files: one line each in their order, the count, and every message on standard error.
TEST_F(Check, ChecksAClassAtOnce)
{
    // The paths follow the switch, so file i stands at arguments[i + 1]. The two uncheckable files
    // come after these 24, at 25 and 26, and later lines rely on those positions.
    QStringList arguments = {"--check"};
    QStringList expected;
    for (int i = 0; i < 24; ++i) { // more files than threads, alternating verdicts
        const QString name = QStringLiteral("abgabe%1.asm").arg(i, 2, 10, QLatin1Char('0'));
        arguments << file(name, QByteArray::fromStdString(i % 2 ? repaired : listingText(1)));
        // Only the start of a line is compared later. The repaired version fails x1, x2 and x3 for
        // both sets of numbers, and the line names the first set.
        expected << arguments.back() +
                        (i % 2 ? ": anders: x1, x2, x3 bei A = 300, B = 30" : ": gleich");
    }
    arguments << file("tippfehler.asm", "asm\n   mv ax, A\nend"s) << dir.filePath("fehlt.asm");
    // The count comes last: 24 files in alternation give 12 and 12, and the two added here make
    // 26.
    expected << arguments[arguments.size() - 2] + ": nicht prüfbar: Zeile 2, Spalte 4: "
             << arguments.back() + ": nicht prüfbar: Die Datei gibt es nicht."
             << "26 Dateien: 12 gleich, 12 anders, 2 nicht prüfbar";
    arguments << "--page"
              << "1"
              << "--numbers"
              << "300,30"
              << "--numbers"
              << "1,1";
    const CheckReport r = runCheck(arguments);
    // A file that cannot be checked outweighs those that merely differ; the last check of this
    // test, without such files, gives the milder status.
    EXPECT_EQ(r.status, cl::notCheckable);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), expected.size()) << r.out.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i])) << lines[i].toStdString();
    const QStringList errors = r.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(errors.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(errors[0].startsWith(arguments[25] + ":2:4: ")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith(dir.filePath("fehlt.asm") + ": Die Datei"));

    // The higher index goes first; removing 25 before 26 would shift the missing file to 25 and
    // leave it in the list.
    arguments.removeAt(26); // without the two that cannot be checked: some differ
    arguments.removeAt(25);
    EXPECT_EQ(runCheck(arguments).status, cl::someDiffer);
}

TEST_F(Check, WritesTheGradingTable)
{
    // The semicolon separates the table's columns, and the next name contains quotation marks: the
    // two names together test both reasons for quoting a cell.
    const QString good = file("gut;1.asm", listingText(1));
    const QString own = file("abgabe \"2\".asm", repaired);
    const QString typo = file("tippfehler.asm", "asm\n   mov ax, A\n   mov x9, ax\nend"s);
    const QString table = dir.filePath("noten.csv");
    const CheckReport r = runCheck({"--check", good, own, typo, "--page", "1", "--numbers",
                                    "300,30", "--numbers", "5,0", "--csv", table});
    EXPECT_EQ(r.status, cl::notCheckable) << r.err.toStdString();
    QFile written(table);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(written.readAll());
    const QStringList records = csv.split(QStringLiteral("\r\n"));
    // One header, three files with two sets each, and the empty piece after the final line end
    // make 8. The checks below index up to records[7].
    ASSERT_EQ(records.size(), 1 + 3 * 2 + 1) << csv.toStdString(); // and the last CRLF
    EXPECT_EQ(records[0],
              QString::fromUtf8("\uFEFFDatei;Ergebnis;A;B;"
                                "x1;x1 Pascal;x1 gleich/anders;x2;x2 Pascal;x2 gleich/anders;"
                                "x3;x3 Pascal;x3 gleich/anders;x4;x4 Pascal;x4 gleich/anders;"
                                "x5;x5 Pascal;x5 gleich/anders;Fehler;Zeile;Spalte"));
    EXPECT_EQ(records[1], "\"" + good +
                              "\";gleich;300;30;330;330;gleich;270;270;gleich;"
                              "9000;9000;gleich;10;10;gleich;0;0;gleich;;;");
    // The verdict belongs to a set, not to the file: the listing that agreed for 300 and 30 stops
    // at the division for 5 and 0, with its position in the last two cells.
    EXPECT_TRUE(records[2].startsWith("\"" + good + "\";nicht prüfbar;5;0;"));
    EXPECT_TRUE(records[2].endsWith(";13;5")) << records[2].toStdString();
    // Quotation marks inside a quoted cell are doubled. The copy is needed because replace changes
    // the string in place and own is const.
    EXPECT_TRUE(records[3].startsWith("\"" + QString(own).replace("\"", "\"\"") +
                                      "\";anders;300;30;0;330;anders;?;270;anders;"))
        << records[3].toStdString();
    // Record 5 is the third file's first set, 1 + 2 · 2. The file never ran, so its result cells
    // are empty, and its plain name stands without quotes.
    EXPECT_TRUE(records[5].startsWith(typo + ";nicht prüfbar;300;30;;;;"));
    EXPECT_TRUE(records[5].endsWith(";3;8")) << records[5].toStdString();
    EXPECT_EQ(records[7], QString());

    // A table that cannot be written: no file, status 2, the results all the same.
    const QString nowhere = dir.filePath("fehlt/noten.csv");
    const CheckReport lost =
        runCheck({"--check", good, "--page", "1", "--numbers", "300,30", "--csv", nowhere});
    // The listing agrees for these numbers, so this status can only come from the table that was
    // not saved.
    EXPECT_EQ(lost.status, cl::badCommand);
    EXPECT_TRUE(lost.out.contains("gleich"));
    EXPECT_TRUE(lost.err.contains("Es wurde nichts gespeichert.")) << lost.err.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

// The window's "Öffnen …" reads through the same decoder: the text as UTF-8 with line feeds, or
// one message with the line, column and code point, and never the raw character.
TEST_F(Check, OpensFilesForTheWindowAlike)
{
    // Mixes a lone carriage return with a pair of carriage return and line feed; each must become
    // exactly one line feed, or the line numbers in messages would shift.
    const ListingFile latin1 = readListingFile(file("alt.asm", "asm\r ; L\xF6sung\r\nend"s));
    EXPECT_EQ(latin1.error, QString());
    EXPECT_EQ(latin1.text, QString::fromUtf8("asm\n ; Lösung\nend"));

    const ListingFile utf16 = readListingFile(file("win.asm", "\xFF\xFE;\0\xA0\0\r\0\n\0"s));
    EXPECT_EQ(utf16.text, QStringLiteral("; \n"));

    // The zero byte follows a blank and mov, so it is the fifth character of the second line.
    const QString binary = file("bild.asm", "asm\n mov\0"s);
    const ListingFile refused = readListingFile(binary);
    // A refused file hands over no text at all, not even the readable part before the control
    // character.
    EXPECT_EQ(refused.text, QString());
    EXPECT_TRUE(refused.error.startsWith(QString::fromUtf8("Die Datei „%1“ ist keine Textdatei: In "
                                                           "Zeile 2, Spalte 5 steht das "
                                                           "Steuerzeichen U+0000;")
                                             .arg(binary)))
        << refused.error.toStdString();
    // The message names the character only by its code point; a raw zero in it could cut the text
    // short wherever it is passed on as a C string.
    EXPECT_FALSE(refused.error.contains(QChar(0)));
    EXPECT_EQ(refused.line, 2);
    EXPECT_EQ(refused.column, 5);
}

} // namespace
