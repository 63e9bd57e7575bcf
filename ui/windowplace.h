// In the browser, where each window goes as it shows: the main window centred on the page, every
// other window over the window it belongs to (or on the page), none past the page's top left,
// where its title bar would be lost. Qt for WebAssembly 6.4 puts a window at the page's top left,
// or fills the page with it when it is shown by show(): the program's own windows are shown
// normal (showNormal) there. The program in the browser only (windowplace_wasm.cpp).
#pragma once

#include <QObject>

class WindowPlace : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
