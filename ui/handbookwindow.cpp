// The handbook read from the program's resources.
#include "handbookwindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "keymap.h"
#include "zoom.h"

HandbookWindow::HandbookWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Handbook"));
    setWindowTitle(QString::fromUtf8("Tavelin 2: Handbuch"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HandbookText"));
    browser_->setAccessibleName(QString::fromUtf8("Handbuch"));
    // Web links open in the system's browser instead of being loaded into this window.
    browser_->setOpenExternalLinks(true);
    // Relative names in the text, such as those of pictures, are looked up in this resource
    // folder.
    browser_->setSearchPaths({QStringLiteral(":/handbuch")});
    browser_->setSource(QUrl(QStringLiteral("qrc:/handbuch/handbuch.md")),
                        QTextDocument::MarkdownResource);
    // Kept unzoomed as the starting point for followZoom.
    baseFont_ = browser_->font();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    for (const QKeySequence &key : keymap::closeWindow())
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    resize(880, 700); // the pictures, 766 pixels wide, with the margins
}

void HandbookWindow::followZoom(int percent)
{
    // Scaling starts from the base font each time, so zoom steps do not build up: 10 points become
    // 15 at 150 % and 10 again at 100 %. A font sized in points reports a pixel size of -1, hence
    // the two branches.
    QFont font = baseFont_;
    if (font.pixelSize() > 0)
        font.setPixelSize(zoom::scaled(font.pixelSize(), percent));
    else
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    browser_->setFont(font);
}
