// The explanations without a mouse: F1 or Shift+F1 in a field or box shows what resting the
// mouse on the caret's spot would show ("What's This?" for the line at the caret), and a
// register box's accessible description carries the causes of the latest click, so that a
// screen reader reads them with the box.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

class ExplainKey : public QObject
{
public:
    explicit ExplainKey(QObject *parent);

    // Listens for the key in `widget` (a QLineEdit or QPlainTextEdit) and says so in its
    // accessible description.
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// One explained line of a register box after a click.
struct LineCause {
    int line;     // counted from 1, as a reader counts
    QString text; // the line as the box shows it
    QString cause;
};

// The description a register box carries after a click: its own description (ending in a full
// stop), then what the click's lines say; `fieldCauses` are causes no line of the click shows.
QString describeCauses(const QString &description, const QList<LineCause> &causes,
                       const QStringList &fieldCauses);
