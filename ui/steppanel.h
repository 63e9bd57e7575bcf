// One page's step panel: the buttons Back, Step and To end, the counter, a line on the panel's
// own state (fields changed since the click it steps, or a long run under way), the registers and
// flags the page's descriptor names, and a note that scrolls when it is long; it marks the line
// about to run in the page's listings. A plain child of the page with its own geometry; the rows
// inside it are laid out by Qt, in fonts that follow the panel's own, which the zoom scales.
// A panel on a page not yet in view can wait with its rows until it is shown, asked to show
// something or read by a screen reader, so that a page never looked at costs the window's start
// nothing.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "pages/clickresult.h"
#include "pages/fields.h"
#include "pages/page.h"
#include "pagewidgets.h"
#include "scaledcontainer.h"
#include "teaching/stepping.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

class StepPanel : public QWidget, public ScaledContainer, private tavelin::stepping::StepView
{
public:
    explicit StepPanel(QWidget *parent = nullptr);

    // Fills the panel for the page of `widgets`, whose listing boxes it marks and whose fields it
    // watches.
    void setUp(const PageWidgets &widgets);
    // The same, but its rows are made when the panel is first shown, asked to show something or
    // read by a screen reader, whichever comes first.
    void setUpWhenShown(const PageWidgets &widgets);

    // Whether its rows have been made.
    bool isBuilt() const { return rows_ != nullptr; }

    // Before the page's handler runs: what the fields hold is what the click will read.
    void clickStarting();
    // While the click's loops run: says so with the numbers the click reads, at once.
    void showComputing();

    // A button at the foot of the panel for what the window offers beside stepping ("Arbeitsblatt
    // …", "Eigene Fassung …"), named `name`: Enter and Space press it, and it does `action`.
    // `afterClick` keeps it off until the page's first click, as the step buttons are. Made with
    // the panel's rows, in the order given.
    void addAction(const QString &name, const QString &text, const QString &toolTip,
                   const QString &accessibleName, bool afterClick, std::function<void()> action);
    // The button added under `name`; the panel's rows are made first where they are not yet.
    QPushButton *action(const QString &name);

    // Starts stepping with the program of a click; before the first, stepping is off.
    void begin(const tavelin::ClickResult &click);
    // Starts stepping with any program of the page's variables: a learner's own version.
    void begin(const tavelin::machine::Program &program);
    // Stops stepping and shows no values, the counter saying `hint`: the program stepped no longer
    // belongs to the listing beside the panel.
    void stop(const QString &hint);
    void forward() { session_.forward(); }
    void back() { session_.back(); }
    void toEnd() { session_.toEnd(); }

    // Says `news` on the panel's state line (a worksheet saved, say) until its state changes.
    void tell(const QString &news) { showState(news); }

    // Shows `note` below the flags, from its top. A formula the note keeps on one line goes onto
    // a line of its own; one wider than the panel breaks at its own spaces.
    void showNote(const QString &note);

    void setScale(double factor) override;
    bool keepsItsInsides() const override { return true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class StepPanelAccessible; // makes the rows when a screen reader reads the panel

    struct Action {
        QString name, text, toolTip, accessibleName;
        bool afterClick;
        std::function<void()> action;
    };

    void build();
    QPushButton *makeAction(const Action &action);
    void addButtons(QBoxLayout *rows);
    void addCounter(QBoxLayout *rows);
    void addState(QBoxLayout *rows);
    void addRegisterRows(QBoxLayout *rows);
    void addFlagGrid(QBoxLayout *rows);
    void addNote(QBoxLayout *rows);
    void applyScale();
    QPushButton *addButton(const QString &name, const QString &text, const QString &toolTip,
                           const QString &accessibleName);
    QLabel *addValueLabel(const tavelin::stepping::Value &row);

    void present(const tavelin::stepping::Shown &shown) override;
    void showValue(QLabel *label, const tavelin::stepping::Value &value);
    void markLine(QPlainTextEdit *box, int line);
    std::vector<std::string> fieldTexts() const;
    void showState(const QString &state);
    void fieldsEdited();
    void fitNote();

    tavelin::stepping::Session session_{*this};
    const tavelin::pages::Page *page_ = nullptr;
    QPlainTextEdit *highLevelListing_ = nullptr;
    QPlainTextEdit *registerListing_ = nullptr;
    QPushButton *startButton_ = nullptr;
    QList<QLineEdit *> fields_;
    // What the fields held when the click being stepped was over, and what that click read.
    std::vector<std::string> steppedTexts_;
    std::vector<tavelin::FieldRead> stepped_;
    std::vector<std::string> startingTexts_; // what the fields held when the running click began
    QString clickNote_;                      // what the panel says of the click it steps
    std::vector<Action> actionsToMake_;      // until the rows are made
    double scale_ = 1.0;                     // the zoom's, kept for rows made later

    QBoxLayout *rows_ = nullptr;
    QHBoxLayout *buttonRow_ = nullptr;
    QGridLayout *flagGrid_ = nullptr;
    QLabel *counter_ = nullptr;
    QLabel *state_ = nullptr;
    QPushButton *back_ = nullptr, *forward_ = nullptr, *toEnd_ = nullptr;
    QList<QPushButton *> actions_;
    QList<QLabel *> values_;
    QList<QLabel *> flags_;
    QScrollArea *noteArea_ = nullptr;
    QLabel *note_ = nullptr;
    QString noteText_; // as given, its formulas held together by no-break spaces
};

// The busy indicator of a page with a step panel: the panel says what runs, then the indicator
// it wraps (the wait cursor) takes over.
class PanelBusy : public tavelin::BusyIndicator
{
public:
    PanelBusy(StepPanel &panel, tavelin::BusyIndicator &busy) : panel_(panel), busy_(busy) {}
    void begin() override;
    void end() override { busy_.end(); }
    bool takesTurns() const override { return busy_.takesTurns(); }
    void turn() override { busy_.turn(); }

private:
    StepPanel &panel_;
    tavelin::BusyIndicator &busy_;
};
