// The window's keys.
#include "keymap.h"

#include <QKeyEvent>

namespace keymap
{

QString named(const QKeySequence &key)
{
    // PortableText is untranslated, so the English modifier names are there to be replaced under
    // any locale. Other key names stay as Qt writes them: Ctrl+Tab becomes Strg+Tab.
    return key.toString(QKeySequence::PortableText)
        .replace(QLatin1String("Ctrl+"), QLatin1String("Strg+"))
        .replace(QLatin1String("Shift+"), QLatin1String("Umschalt+"));
}

QKeySequence showPage(int index)
{
    // The digit keys have consecutive codes, so index 0 to 8 gives Ctrl+1 to Ctrl+9; index 9 would
    // already be the colon key.
    return QKeySequence(Qt::CTRL | (Qt::Key_1 + index));
}

QKeySequence nextPage()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Tab);
}

QKeySequence previousPage()
{
    // Qt reports Tab with Shift held as Key_Backtab, so that key is named here.
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
}

QList<QKeySequence> zoomIn()
{
    return {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)};
}

QKeySequence zoomOut()
{
    return QKeySequence::ZoomOut;
}

QKeySequence zoomReset()
{
    return QKeySequence(Qt::CTRL | Qt::Key_0);
}

QList<QKeySequence> zoomToFit()
{
    // On a German keyboard Shift+0 types "=", so Ctrl+Shift+0 arrives as Ctrl+Shift+=.
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal)};
}

QKeySequence stepForward()
{
    return QKeySequence(Qt::Key_F10);
}

QKeySequence stepBack()
{
    return QKeySequence(Qt::SHIFT | Qt::Key_F10);
}

QKeySequence stepToEnd()
{
    return QKeySequence(Qt::CTRL | Qt::Key_F10);
}

QKeySequence worksheet()
{
    return QKeySequence(Qt::CTRL | Qt::Key_P);
}

QKeySequence ownVersion()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
}

QKeySequence calculate()
{
    return QKeySequence(Qt::Key_F5);
}

QList<QKeySequence> closeWindow()
{
    return {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
}

QKeySequence handbook()
{
    return QKeySequence(Qt::CTRL | Qt::Key_F1);
}

bool explains(const QKeyEvent *key)
{
    // The keypad flag tells where a key sits, not what is held with it. Ctrl+F1 fails the test
    // below and stays free for the handbook.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_F1 &&
           (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier);
}

bool starts(const QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier; left in, it would never equal NoModifier and that
    // key would start nothing.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return enter && modifiers == Qt::NoModifier;
}

} // namespace keymap
