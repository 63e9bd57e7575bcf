// The handbook inside the program: Ctrl+F1 and the own-version window open it, with its text and
// each picture it names taken from the program itself, at the main window's zoom; Escape closes
// it.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "formtesting.h"
#include "handbookwindow.h"
#include "tavelin2.h"

using formtesting::find;

// Drives real windows with simulated keys and clicks, and looks up the handbook by its object name
// among the main window's children. One test opens and closes it from each page, opens it again
// through the own-version window, and then checks its headings and pictures. The other compares
// the browser's font before and after a zoom step in the main window. Both need a desktop that
// lets windows become active.
class HandbookTest : public formtesting::WindowTest
{
    Q_OBJECT

private slots:
    // Ctrl+F1 in the main window, on any page, and "Handbuch …" in the own-version window.
    void opensByKeyAndButtonWithItsPictures()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Ctrl with the digit chooses the page: for page 3, Key_0 + 3 is Key_3.
        for (int page = 1; page <= 4; ++page) {
            QTest::keyClick(&form, Qt::Key(Qt::Key_0 + page), Qt::ControlModifier);
            QTest::keyClick(&form, Qt::Key_F1, Qt::ControlModifier);
            auto *handbook = form.findChild<HandbookWindow *>(QStringLiteral("Handbook"));
            QVERIFY(handbook);
            QTRY_VERIFY(handbook->isVisible());
            handbook->activateWindow(); // as the desktop gives it the focus
            QTRY_COMPARE(QApplication::activeWindow(), handbook);
            // Odd pages close the handbook with Escape and even ones with Ctrl+W, so both ways are
            // tried twice.
            QTest::keyClick(handbook->browser(), page % 2 ? Qt::Key_Escape : Qt::Key_W,
                            page % 2 ? Qt::NoModifier : Qt::ControlModifier);
            QTRY_VERIFY(!handbook->isVisible());
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        }
        find<QPushButton>(form, "OwnVersionButton1")->click();
        // Looked up straight after the click, so the click must return while the window is open; a
        // dialog running its own event loop would hold the test here.
        auto *own = form.findChild<QWidget *>(QStringLiteral("OwnVersion1"));
        QVERIFY(own);
        QVERIFY(QTest::qWaitForWindowActive(own));
        find<QPushButton>(*own, "OwnHandbook")->click();
        auto *handbook = form.findChild<HandbookWindow *>(QStringLiteral("Handbook"));
        QTRY_VERIFY(handbook->isVisible());

        const QString text = handbook->browser()->toPlainText();
        for (const char *heading : {"Eigene Fassung", "Arbeitsblätter", "Tasten"})
            QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
        // every picture the handbook names is in the program
        QStringList pictures;
        const QTextDocument *document = handbook->browser()->document();
        // Images sit in the text as fragments with an image format, whose name is the picture's
        // source.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    pictures << format.toImageFormat().name();
            }
        }
        // Without a minimum, a handbook with no pictures would pass the loop below unchecked.
        QVERIFY2(pictures.size() >= 6, qPrintable(pictures.join(", ")));
        for (const QString &picture : pictures) {
            const QVariant data =
                handbook->browser()->loadResource(QTextDocument::ImageResource, QUrl(picture));
            // The resource may come as a decoded image or as the file's bytes. Bytes that are
            // missing or can't be decoded give a null image, which fails the check below.
            const QImage image = data.canConvert<QImage>() && !data.value<QImage>().isNull()
                                     ? data.value<QImage>()
                                     : QImage::fromData(data.toByteArray());
            QVERIFY2(!image.isNull(), qPrintable(picture));
        }
    }

    void followsTheZoom()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F1, Qt::ControlModifier);
        auto *handbook = form.findChild<HandbookWindow *>(QStringLiteral("Handbook"));
        QVERIFY(handbook);
        const QFont atHundred = handbook->browser()->font();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The handbook stays open behind the main window, and its font is read without waiting, so
        // the zoom must reach it while the key is handled.
        QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier); // 125 %
        const QFont grown = handbook->browser()->font();
        // A font has its size in pixels or in points, and the other unit reads −1. Pixel sizes are
        // whole numbers, so 13 × 1.25 = 16.25 can't be met exactly and only growth is asked;
        // points can be compared exactly, 10 giving 12.5.
        if (atHundred.pixelSize() > 0)
            QVERIFY(grown.pixelSize() > atHundred.pixelSize());
        else
            QCOMPARE(grown.pointSizeF(), atHundred.pointSizeF() * 1.25);
    }
};

QTEST_MAIN(HandbookTest)
#include "handbook_test.moc"
