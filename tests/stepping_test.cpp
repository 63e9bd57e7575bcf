// The step session on a fake panel: where it starts, moving forwards and back, the changed
// registers, the marked lines and the notes at the telling places.
#include <gtest/gtest.h>

#include "pages.h"
#include "stepping.h"

namespace demos::stepping
{
namespace
{

using machine::Program;

struct FakePanel : StepView {
    void present(const Shown &shown) override { seen.push_back(shown); }
    const Shown &last() const { return seen.back(); }
    std::string value(const std::string &key) const
    {
        for (const Value &v : last().values)
            if (v.key == key)
                return v.text;
        for (const Value &v : last().flags)
            if (v.key == key)
                return v.text;
        return "(none)";
    }
    std::vector<std::string> changed() const
    {
        std::vector<std::string> keys;
        for (const Value &v : last().values)
            if (v.changed)
                keys.push_back(v.key);
        for (const Value &v : last().flags)
            if (v.changed)
                keys.push_back(v.key);
        return keys;
    }
    std::vector<Shown> seen;
};

struct SessionTest : ::testing::Test {
    FakePanel panel;
    Session session{panel};

    void forward(int times)
    {
        for (int i = 0; i < times; ++i)
            session.forward();
    }
};

TEST_F(SessionTest, IsOffUntilTheFirstClick)
{
    EXPECT_FALSE(session.active());
    session.forward();
    session.back();
    session.toEnd();
    EXPECT_TRUE(panel.seen.empty());
}

TEST_F(SessionTest, Page1StepsForwardsAndBack)
{
    session.begin(pages::arithmetic, Program::arithmetic(300, 300));
    EXPECT_EQ(panel.last().counter, "Schritt 0 von 14");
    EXPECT_EQ(panel.last().registerLine, 1); // "    mov ax, A"
    EXPECT_EQ(panel.last().highLevelLine, 0);
    EXPECT_EQ(panel.value("AX"), "?");
    EXPECT_EQ(panel.value("CF"), "?");
    EXPECT_FALSE(panel.last().canGoBack);

    forward(9); // through mul cx
    EXPECT_EQ(panel.last().counter, "Schritt 9 von 14");
    EXPECT_EQ(panel.value("AX"), "24464 $5F90");
    EXPECT_EQ(panel.value("DX"), "1 $0001");
    EXPECT_EQ(panel.value("CF"), "1");
    EXPECT_EQ(panel.value("ZF"), "?");
    EXPECT_EQ(panel.changed(), (std::vector<std::string>{"AX", "DX", "CF", "ZF", "SF", "OF"}));
    EXPECT_EQ(panel.last().registerLine, 10); // "    mov x3, ax", with x3 := A * B
    EXPECT_EQ(panel.last().highLevelLine, 2);

    session.back();
    EXPECT_EQ(panel.last().counter, "Schritt 8 von 14");
    EXPECT_EQ(panel.value("AX"), "300 $012C");
    EXPECT_EQ(panel.value("DX"), "?");
    EXPECT_EQ(panel.last().registerLine, 9); // mul cx about to run again
    session.forward();
    EXPECT_EQ(panel.value("AX"), "24464 $5F90");

    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 14 von 14");
    EXPECT_EQ(panel.value("AX"), "219 $00DB");
    EXPECT_EQ(panel.value("DX"), "136 $0088");
    EXPECT_EQ(panel.last().registerLine, -1);
    EXPECT_FALSE(panel.last().canGoForward);
    const std::size_t shownBefore = panel.seen.size();
    session.forward(); // nothing beyond the end
    EXPECT_EQ(panel.seen.size(), shownBefore);
}

TEST_F(SessionTest, Page1WithoutDivisorStopsAtTheDivideError)
{
    session.begin(pages::arithmetic, Program::arithmetic(300, 0));
    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 11 von 11");
    EXPECT_EQ(panel.last().registerLine, 12); // "    div cx"
    EXPECT_EQ(panel.value("CX"), "0 $0000");
    EXPECT_NE(panel.last().note.find("Divisionsfehler"), std::string::npos);
    EXPECT_FALSE(panel.last().canGoForward);
    session.back();
    EXPECT_EQ(panel.last().note, "");
}

TEST_F(SessionTest, Page2SaysWhetherJgJumpsAndWhy)
{
    session.begin(pages::comparison, Program::comparison(40000, 5));
    forward(2);
    EXPECT_EQ(panel.last().registerLine, 3); // "   jg @1"
    const std::string &note = panel.last().note;
    EXPECT_NE(note.find("ZF\u00A0=\u00A00, SF\u00A0=\u00A01 und OF\u00A0=\u00A00"),
              std::string::npos)
        << note;
    EXPECT_NE(note.find("springt jg nicht"), std::string::npos) << note;
    EXPECT_NE(note.find("AX\u00A0=\u00A0\u221225536 und B\u00A0=\u00A05"), std::string::npos)
        << note;
    session.forward();
    EXPECT_EQ(panel.last().registerLine, 4); // "   mov ax, 2": not taken
    EXPECT_EQ(panel.last().note, "");

    session.begin(pages::comparison, Program::comparison(5, 40000));
    forward(2);
    EXPECT_NE(panel.last().note.find("springt jg nach @1"), std::string::npos);
    session.forward();
    EXPECT_EQ(panel.last().registerLine, 8); // "   mov ax, 1", after the label
    session.begin(pages::comparison, Program::comparison(7, 7));
    forward(2);
    EXPECT_NE(panel.last().note.find("ZF\u00A0=\u00A01"), std::string::npos);
}

TEST_F(SessionTest, Page3ShowsTheElementAndWhatTheTimedLoopDoes)
{
    session.begin(pages::doubleLoop, Program::doubleLoop(5));
    EXPECT_EQ(panel.last().counter, "Schritt 0 von 28");
    EXPECT_NE(panel.last().note.find("A\u00A0\u2212\u00A01 Mal"), std::string::npos);
    EXPECT_EQ(panel.last().note.find("Ende von x"), std::string::npos);
    EXPECT_EQ(panel.last().note.find("gar nichts"), std::string::npos);
    forward(3 + 5 + 0); // the second pass's store about to run
    EXPECT_EQ(panel.value("Element"), "x[1] := 1");
    EXPECT_EQ(panel.value("EDI"), "0 $00000000");
    EXPECT_EQ(panel.value("EBX"), "2 $00000002");

    session.begin(pages::doubleLoop, Program::doubleLoop(-1));
    EXPECT_NE(panel.last().note.find("4294967295 Durchläufen"), std::string::npos);
    EXPECT_NE(panel.last().note.find("über das Ende von x"), std::string::npos);
    EXPECT_NE(panel.last().note.find("gar nichts"), std::string::npos); // the timed loop, A < 2
    session.toEnd();
    EXPECT_EQ(panel.value("Element"), "x[2147483646] := 65534 (hinter x)");
}

TEST_F(SessionTest, Page4RunsEveryPassToTheEndAndBack)
{
    session.begin(pages::power, Program::power(3, 5));
    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 13 von 13");
    EXPECT_EQ(panel.value("EAX"), "243 $000000F3");
    EXPECT_EQ(panel.last().note, "");

    session.begin(pages::power, Program::power(3, 0));
    EXPECT_NE(panel.last().note.find("4294967296-mal"), std::string::npos);
    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 8589934595 von 8589934595");
    EXPECT_EQ(panel.value("EAX"), "1 $00000001");
    session.back();
    session.back(); // the last loop about to run
    EXPECT_EQ(panel.value("ECX"), "1 $00000001");
    EXPECT_EQ(panel.last().registerLine, 5);
    EXPECT_EQ(panel.last().highLevelLine, 0);
}

} // namespace
} // namespace demos::stepping
