// Every key the window answers to, in one place. TForm1 binds the page, zoom and step keys from
// here to what they do; the fields and boxes take F1 from here, the Start buttons Enter, and the
// page tabs tell a screen reader their keys from here. Keys a control has by its kind (the
// arrows in a box or on the focused tab row, Space on a button) are the control's own.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QKeyEvent;

namespace keymap
{

// Ctrl+1 for the first page (index 0), Ctrl+2 for the second, and so on.
QKeySequence showPage(int index);
// Ctrl+Tab and Ctrl+Shift+Tab: the next and the previous page, round the end.
QKeySequence nextPage();
QKeySequence previousPage();

// Ctrl++ (or Ctrl+=), Ctrl+- and Ctrl+0: zoom in, out, and back to 100 %. Ctrl with the mouse
// wheel zooms too; that is the zoom's own.
QList<QKeySequence> zoomIn();
QKeySequence zoomOut();
QKeySequence zoomReset();
// Ctrl+Shift+0: "An Fenster anpassen", the largest zoom at which the whole layout fits (the first
// of the list; the second is the same keys on a German keyboard).
QList<QKeySequence> zoomToFit();

// F10, Shift+F10 and Ctrl+F10: step the listing of the page in view on, back, to the end.
QKeySequence stepForward();
QKeySequence stepBack();
QKeySequence stepToEnd();

// Ctrl+P: the worksheet of the latest click on the page in view.
QKeySequence worksheet();
// Ctrl+Shift+E: the window for a learner's own version of the listing of the page in view. (A
// field takes Ctrl+E itself: the end of its line, on X11.)
QKeySequence ownVersion();
// F5 in that window: assemble and run the own version.
QKeySequence calculate();
// Ctrl+F1: the teachers' handbook, in a window of its own.
QKeySequence handbook();
// Escape and Ctrl+W in that window: close it.
QList<QKeySequence> closeWindow();

// A key as the window's texts name it, in German whatever translations are loaded:
// "Strg+Umschalt+E".
QString named(const QKeySequence &key);

// F1 or Shift+F1 in a field or box: explain the number or line at the caret.
bool explains(const QKeyEvent *key);

// Enter or the keypad's Enter, without other modifiers, on a focused Start button: click it.
// Enter in a field starts its page too, as a line edit's returnPressed.
bool starts(const QKeyEvent *key);

} // namespace keymap
