// F1 at the caret, and the causes in the register box's accessible description.
#include "explainreach.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{

bool isExplainKey(const QKeyEvent *key)
{
    // The keypad flag is masked out so that it cannot spoil the exact comparison below; with Ctrl
    // or Alt the key is not taken.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_F1 &&
           (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier);
}

// Asks for the tooltip where the caret is, as the mouse resting there would.
void explainAtCaret(QWidget *widget)
{
    // A text box shows its tooltips on the viewport, and cursorRect is in the viewport's
    // coordinates, so receiver and spot change together. Any other widget is asked at its centre.
    QWidget *receiver = widget;
    QPoint spot = widget->rect().center();
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget)) {
        receiver = box->viewport();
        spot = box->cursorRect().center();
    }
    QHelpEvent help(QEvent::ToolTip, spot, receiver->mapToGlobal(spot));
    QApplication::sendEvent(receiver, &help);
}

} // namespace

ExplainKey::ExplainKey(QObject *parent) : QObject(parent) {}

void ExplainKey::watch(QWidget *widget)
{
    // Call this once per widget: a second call would append the hint again.
    widget->installEventFilter(this);
    const QString hint = qobject_cast<QLineEdit *>(widget)
                             ? "F1 zeigt, wie die Zahl im Feld als Bitmuster gelesen wird."
                             : "F1 erklärt die Zeile an der Schreibmarke.";
    widget->setAccessibleDescription(widget->accessibleDescription() + ". " + hint);
}

bool ExplainKey::eventFilter(QObject *watched, QEvent *event)
{
    // Qt offers a key as ShortcutOverride first. Accepting that keeps it from triggering a
    // shortcut, and it then arrives as a KeyPress; only this second event explains, so one press
    // asks once.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (isExplainKey(static_cast<QKeyEvent *>(event))) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                explainAtCaret(static_cast<QWidget *>(watched));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString describeCauses(const QString &description, const QList<LineCause> &causes,
                       const QStringList &fieldCauses)
{
    QStringList parts = {description};
    parts += fieldCauses;
    // Both texts go in through a single arg call, so a "%3" inside the line's text is not taken
    // for a placeholder.
    for (const LineCause &cause : causes)
        parts << QString("Zeile %1 zeigt %2. %3").arg(cause.line).arg(cause.text, cause.cause);
    // Said only when both lists are empty, as a field's cause is a deviation too.
    if (causes.isEmpty() && fieldCauses.isEmpty())
        parts << "Nach dem letzten Klick weicht keine Zeile ab.";
    return parts.join(' ');
}
