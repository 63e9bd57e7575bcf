// One page's controls, found in the form by the names its descriptor gives them, so that the
// form and its helpers need no list of their own of which control belongs to which page.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <string_view>
#include <utility>
#include <vector>

#include "pages/clickresult.h"
#include "pages/page.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StepPanel;

struct PageWidgets {
    const tavelin::pages::Page *page = nullptr;
    std::vector<std::pair<const tavelin::pages::Field *, QLineEdit *>> fields;
    QPlainTextEdit *highLevelListing = nullptr;
    QPlainTextEdit *registerListing = nullptr;
    QPlainTextEdit *highLevelResults = nullptr;
    QPlainTextEdit *registerResults = nullptr;
    QPushButton *start = nullptr;
    StepPanel *panel = nullptr;

    // The field read into `variable`; none if the page has no such field.
    QLineEdit *field(std::string_view variable) const;
    QPlainTextEdit *results(tavelin::Column column) const;
    QList<QPlainTextEdit *> boxes() const; // listings first
};

// The control of kind T the form has under `name`. One the descriptor names that the form lacks
// ends the program with a message: the two are out of step.
template <typename T> T *namedControl(QWidget &form, std::string_view name)
{
    const QString objectName = QString::fromUtf8(name.data(), qsizetype(name.size()));
    auto *control = dynamic_cast<T *>(form.findChild<QWidget *>(objectName));
    if (!control)
        qFatal("The form has no control %s of the kind its page descriptor names",
               qPrintable(objectName));
    return control;
}

// Every control of the page but its step panel, which is set up from these and found by the form.
PageWidgets findPageWidgets(QWidget &form, const tavelin::pages::Page &page);
