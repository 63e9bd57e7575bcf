// The window's share of the text catalogue: every accessible name and description and every
// tooltip of the window's controls, at start and after a typical click of each page (the register
// boxes' descriptions then carry the click's causes, a field its note).
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <vector>

#include "formtesting.h"
#include "textcatalogue.h"

namespace windowtexts
{

// What the widget says to a screen reader and in its tooltip; `when` names the moment.
inline void collect(const QWidget &widget, const std::string &when,
                    std::vector<tavelin::texts::Text> &texts)
{
    const std::string name = widget.objectName().isEmpty()
                                 ? std::string(widget.metaObject()->className())
                                 : widget.objectName().toStdString();
    const std::pair<const char *, QString> parts[] = {
        {"Name für Bildschirmleser", widget.accessibleName()},
        {"Beschreibung für Bildschirmleser", widget.accessibleDescription()},
        {"Tooltip", widget.toolTip()}};
    for (const auto &[what, text] : parts) {
        if (!text.isEmpty())
            texts.push_back({"Fenster: Namen, Beschreibungen und Tooltips",
                             name + ", " + what + " (" + when + ")", text.toStdString()});
    }
}

// The texts of `form` and its controls at start, then the register boxes' descriptions and the
// fields' tooltips after one typical click per page, with a field that held no number.
inline std::vector<tavelin::texts::Text> windowTexts(QWidget &form)
{
    std::vector<tavelin::texts::Text> texts;
    collect(form, "beim Start", texts);
    for (const QWidget *widget : form.findChildren<QWidget *>())
        collect(*widget, "beim Start", texts);

    struct Click {
        const char *button;
        std::vector<std::pair<const char *, const char *>> fields;
        std::vector<const char *> read; // the controls whose texts the click changes
    };
    const Click clicks[] = {
        {"Button1", {{"Edit1", "300"}, {"Edit2", "300"}}, {"Memo4"}},
        {"Button1", {{"Edit1", "abc"}, {"Edit2", "70000"}}, {"Memo4", "Edit1", "Edit2"}},
        {"Button2", {{"Edit3", "40000"}, {"Edit4", "5"}}, {"Memo8"}},
        {"Button3", {{"Edit5", "5"}}, {"Edit5"}},
        {"Button4", {{"Edit6", "2"}, {"Edit7", "40"}}, {"Memo16"}},
        {"Button4", {{"Edit6", "3"}, {"Edit7", "0"}}, {"Memo16"}},
        {"Button4", {{"Edit6", "2147483648"}, {"Edit7", "5"}}, {"Memo16", "Edit6"}}};
    for (const Click &click : clicks) {
        std::string when = "nach Start mit";
        for (const auto &[field, text] : click.fields) {
            formtesting::type(form, field, QString::fromUtf8(text));
            when += std::string(" ") + field + " = „" + text + "“";
        }
        formtesting::find<QAbstractButton>(form, click.button)->click();
        for (const char *control : click.read)
            collect(*formtesting::find<QWidget>(form, control), when, texts);
    }
    return texts;
}

} // namespace windowtexts
