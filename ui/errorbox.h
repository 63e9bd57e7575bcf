// The application's one place for errors that a Start handler does not catch.
#pragma once

#include <string>

class QWidget;

// Shows the message in a modal critical box with an OK button, captioned with the
// application's name, a full stop added where the message lacks one.
void showErrorBox(QWidget *parent, const std::string &message);

// Runs a handler; whatever it throws ends it there and is shown by the error box, so that no
// exception unwinds through Qt's event loop. Returns whether the handler ran to its end.
template <typename Handler> bool runHandler(QWidget *parent, Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        showErrorBox(parent, error.what());
    } catch (...) {
        showErrorBox(parent, "Unbekannter Fehler");
    }
    return false;
}
