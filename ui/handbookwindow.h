// The teachers' handbook inside the program: docs/handbuch.md with its pictures, built into the
// program so that it is there without anything installed, shown as rich text. It follows the
// main window's zoom; Escape and Ctrl+W close it.
#pragma once

#include <QWidget>

class QTextBrowser;

class HandbookWindow : public QWidget
{
public:
    explicit HandbookWindow(QWidget *parent);

    // The main window's zoom, in percent.
    void followZoom(int percent);
    QTextBrowser *browser() const { return browser_; }

private:
    QTextBrowser *browser_;
    QFont baseFont_;
};
