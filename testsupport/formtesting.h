// Finding the window's controls by name and typing into its fields, for the window tests.
#pragma once

#include <QLineEdit>
#include <QTest>

namespace formtesting
{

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
