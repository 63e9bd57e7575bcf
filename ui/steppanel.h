// One page's step panel: the counter, the buttons Back, Step and To end, the registers and flags
// the page's descriptor names, and a note; it marks the line about to run in the page's listings.
// A plain child of the page with its own geometry; the rows inside it are laid out by Qt.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>
#include <functional>

#include "clickresult.h"
#include "page.h"
#include "stepping.h"

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class StepPanel : public QWidget, private demos::stepping::StepView
{
public:
    explicit StepPanel(QWidget *parent = nullptr);

    // Fills the panel for `page`, whose listing boxes it marks.
    void setUp(const demos::pages::Page &page, QPlainTextEdit *highLevelListing,
               QPlainTextEdit *registerListing);

    // Starts stepping with the program of a click; before the first, stepping is off.
    void begin(const demos::ClickResult &click);
    // Starts stepping with any program of the page's variables: a learner's own version.
    void begin(const demos::machine::Program &program);
    // A button below the panel's rows that does `action`, also on `key` while the panel is in
    // view: what the window offers beside stepping, for the page of this panel.
    QPushButton *addAction(const QString &text, const QKeySequence &key,
                           std::function<void()> action);
    void forward() { session_.forward(); }
    void back() { session_.back(); }
    void toEnd() { session_.toEnd(); }

private:
    void addButtons(QBoxLayout *rows);
    void addCounter(QBoxLayout *rows);
    void addRegisterGrid(QBoxLayout *rows);
    void addFlagGrid(QBoxLayout *rows);
    void addNote(QBoxLayout *rows);
    QPushButton *addButton(const QString &name, const QString &text, const QString &toolTip,
                           const QString &accessibleName);
    QLabel *addValueLabel(const demos::stepping::Value &row);

    void present(const demos::stepping::Shown &shown) override;
    void showValue(QLabel *label, const demos::stepping::Value &value);
    void markLine(QPlainTextEdit *box, int line);

    demos::stepping::Session session_{*this};
    const demos::pages::Page *page_ = nullptr;
    QPlainTextEdit *highLevelListing_ = nullptr;
    QPlainTextEdit *registerListing_ = nullptr;
    QLabel *counter_ = nullptr;
    QPushButton *back_ = nullptr, *forward_ = nullptr, *toEnd_ = nullptr;
    QList<QLabel *> values_;
    QList<QLabel *> flags_;
    QLabel *note_ = nullptr;
};
