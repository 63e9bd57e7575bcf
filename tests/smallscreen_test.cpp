// A projector's 1024 × 768 with QT_SCALE_FACTOR=1.5, as the README once advised: 100 % does not
// fit, so the window starts at the largest zoom that fits and says so.
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "formtesting.h"
#include "tavelin2.h"
#include "zoom.h"

class SmallScreenTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    void startsAtTheLargestZoomThatFits();
};

void SmallScreenTest::startsAtTheLargestZoomThatFits()
{
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *zoom = form.findChild<Zoom *>();
    const QRect screen = form.screen()->availableGeometry();
    QVERIFY2(screen.height() < 525, qPrintable(QString::number(screen.height())));
    QTRY_VERIFY(zoom->percent() < 100);
    const QSize frame = form.frameGeometry().size() - form.size();
    QCOMPARE(zoom->percent(), zoom::fitting(QSize(766, 525), frame, screen.size()));
    QVERIFY(screen.contains(form.frameGeometry()));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QString::fromUtf8("Bei 100 % passt das Fenster nicht auf diesen Bildschirm. Es ist "
                               "deshalb auf %1 % verkleinert.")
                 .arg(zoom->percent()));
}

QTEST_MAIN(SmallScreenTest)
#include "smallscreen_test.moc"
