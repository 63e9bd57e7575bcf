// The application's one place for the errors a click stops with.
#pragma once

#include <string>

class QWidget;

// Shows the message in a modal critical box with an OK button, captioned with the
// application's name, a full stop added where the message lacks one.
void showErrorBox(QWidget *parent, const std::string &message);
