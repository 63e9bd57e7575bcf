// The window tests' base, finding the window's controls by name and typing into its fields.
#pragma once

#include <QLineEdit>
#include <QTest>

#include "programstart.h"

namespace formtesting
{

// A window test's class: QtTest calls initMain before it makes the application, and this one
// chooses the widget style there as the program's entry does, so that a test sees the window
// drawn as the program shows it.
class WindowTest : public QObject
{
public:
    static void initMain() { chooseWidgetStyle(); }
};

// The named child; a missing one ends the test run, as every later step would depend on it.
template <typename T> T *find(QWidget &form, const char *name)
{
    auto *widget = form.findChild<T *>(name);
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

// Replaces a field's text by typing, as a user would.
inline void type(QWidget &form, const char *edit, const QString &text)
{
    auto *field = find<QLineEdit>(form, edit);
    field->clear();
    QTest::keyClicks(field, text);
}

} // namespace formtesting
