// The window's texts in the house style: every accessible name and description and every tooltip,
// at start and after a typical click of each page; and the copies of shared facts that the stored
// layout carries say them word for word.
#include <QTest>

#include "formtesting.h"
#include "tavelin2.h"
#include "teaching/facts.h"
#include "teachingstyle.h"
#include "windowtexts.h"

class WindowTextsTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void everyTextKeepsTheHouseStyle();
    void theLayoutSaysTheSharedFactsInTheirWords();
};

void WindowTextsTest::everyTextKeepsTheHouseStyle()
{
    TForm1 form;
    const auto texts = windowtexts::windowTexts(form);
    QVERIFY(texts.size() > 50);
    for (const tavelin::texts::Text &text : texts) {
        const std::string fault = teachingstyle::houseStyleFault(text.prose());
        QVERIFY2(fault.empty(), (text.place + ": " + fault + "\n" + text.text).c_str());
    }
}

void WindowTextsTest::theLayoutSaysTheSharedFactsInTheirWords()
{
    namespace facts = tavelin::teaching::facts;
    TForm1 form;
    const auto description = [&form](const char *control) {
        return formtesting::find<QWidget>(form, control)->accessibleDescription().toStdString();
    };
    QVERIFY(description("Button1").find(facts::clickStopsAtZeroDivisor()) != std::string::npos);
    for (const char *control : {"Button2", "Memo7"})
        QVERIFY2(description(control).find(facts::jgRule("@1")) != std::string::npos, control);
}

QTEST_MAIN(WindowTextsTest)
#include "windowtexts_test.moc"
