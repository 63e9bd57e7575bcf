// In the browser, a window that closes gives the keys back to the window it belongs to: Qt for
// WebAssembly 6.4 leaves no window active after a dialog or message box closes, and the main
// window's keys (F10, Strg+P) then answered only after a click. The program in the browser only
// (dialogfocus_wasm.cpp).
#pragma once

#include <QObject>

class DialogFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
