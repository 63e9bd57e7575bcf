// The check of handed-in files without a window: its output and its exit status for a file that
// agrees, differs, does not assemble or stops with an error, and for wrong arguments.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "checkcommand.h"
#include "listings.h"

namespace
{

class Check : public ::testing::Test
{
protected:
    QString file(const char *name, const QByteArray &text)
    {
        QFile out(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return out.fileName();
    }
    QString listing(int page)
    {
        return file("liste.asm", QByteArray::fromStdString(demos::listings::text(
                                     demos::listings::page(page).registerLevel)));
    }

    QTemporaryDir dir;
};

TEST_F(Check, PrintsEachSetOfNumbersWithItsResultsAndVerdicts)
{
    const QString repaired =
        file("abgabe.asm", "asm\n mov ax, A\n mov cx, B\n mov dx, 0\n div cx\n mov x4, ax\n"
                           " mov x5, dx\n mov x1, 0\nend");
    const CheckReport r = runCheck(
        {"--check", repaired, "--page", "1", "--numbers", "300,300", "--numbers", "$FFFF,7"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QString());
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

TEST_F(Check, ExitStatus)
{
    const QString page1 = listing(1);
    const QString page4 =
        file("potenz.asm", "asm\n   mov eax, 1\n   mov ecx, expon\n   cmp ecx, 0\n"
                           "   jle @a2\n   @a1:\n   mul basis\n   loop @a1\n"
                           "   @a2:\n   mov erg, eax\nend");
    const QString typo = file("tippfehler.asm", "asm\n   mov ax, A\n   mov x9, ax\nend");
    const QString binary = file("bild.asm", QByteArray("\x89PNG\0\0", 6));
    const struct {
        const char *what;
        QStringList arguments;
        int status;
        const char *says; // in the output or the error
    } cases[] = {
        {"agrees",
         {"--check", page1, "--page", "1", "--numbers", "300,30"},
         0,
         "x5 = 0, Pascal: 0, gleich"},
        {"agrees for every set",
         {"--check", page4, "--page", "4", "--numbers", "3,0", "--numbers", "3,-1", "--numbers",
          "-2,5"},
         0,
         "erg = -32, Pascal: -32, gleich"},
        {"differs in one set",
         {"--check", page1, "--page", "1", "--numbers", "300,30", "--numbers", "300,300"},
         1,
         "x4 = 219, Pascal: 1, anders"},
        {"does not assemble",
         {"--check", typo, "--page", "1", "--numbers", "1,2"},
         2,
         "Zeile 3, Spalte"},
        {"divide error",
         {"--check", page1, "--page", "1", "--numbers", "1,2", "--numbers", "5,0"},
         2,
         "Zeile 13, Spalte 5"},
        {"not a text file",
         {"--check", binary, "--page", "1", "--numbers", "1,2"},
         2,
         "keine Textdatei"},
        {"no such file",
         {"--check", dir.filePath("fehlt.asm"), "--page", "1", "--numbers", "1,2"},
         2,
         "gibt es nicht"},
        {"page 5", {"--check", page1, "--page", "5", "--numbers", "1,2"}, 2, "Seite von 1 bis 4"},
        {"no numbers", {"--check", page1, "--page", "1"}, 2, "Es fehlt"},
        {"one number on page 1",
         {"--check", page1, "--page", "1", "--numbers", "7"},
         2,
         "braucht 2 Zahlen"},
        {"two numbers on page 3",
         {"--check", page1, "--page", "3", "--numbers", "7,8"},
         2,
         "braucht eine Zahl (A)"},
        {"no number",
         {"--check", page1, "--page", "1", "--numbers", "1,zwei"},
         2,
         "„zwei“ ist keine Zahl"},
        {"unknown option",
         {"--check", page1, "--page", "1", "--numbers", "1,2", "--laut", "ja"},
         2,
         "„--laut“"},
        {"value missing", {"--check", page1, "--page"}, 2, "Nach --page fehlt ein Wert"},
    };
    for (const auto &c : cases) {
        const CheckReport r = runCheck(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.what << "\n"
                                      << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.says)))
            << c.what << "\n"
            << r.out.toStdString() << r.err.toStdString();
        if (!r.err.isEmpty()) {
            EXPECT_EQ(r.err.count('\n'), 1) << c.what << ": one line";
        }
    }
}

TEST_F(Check, AsksForItOnlyWithCheck)
{
    EXPECT_TRUE(asksForCheck({"--page", "1", "--check", "a.asm"}));
    EXPECT_FALSE(asksForCheck({"-platform", "offscreen"}));
    EXPECT_FALSE(asksForCheck({"--checked"}));
}

} // namespace
