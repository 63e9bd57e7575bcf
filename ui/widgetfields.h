// Qt widgets seen through the demonstrations' field and box interface; texts cross as UTF-8.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <optional>

#include "pages/clickresult.h"
#include "pages/fields.h"

class LineEditField : public tavelin::InputField
{
public:
    explicit LineEditField(QLineEdit *edit) : edit_(edit) {}
    std::string text() const override { return edit_->text().toStdString(); }
    void setText(const std::string &text) override { edit_->setText(QString::fromStdString(text)); }
    void setFocus() override { edit_->setFocus(); }

private:
    QLineEdit *edit_;
};

// Each line appended is one block at the box's end: the lines a click wrote are the box's last.
class PlainTextBox : public tavelin::ResultBox
{
public:
    explicit PlainTextBox(QPlainTextEdit *box) : box_(box) {}
    void append(const std::string &line) override;
    void clear() override { box_->clear(); }

private:
    QPlainTextEdit *box_;
};

// The block of `box` where the click's line `index` begins: the box's last lines are those the
// click wrote to it. None once a later clear of the click took the line away.
std::optional<QTextBlock> blockOf(QPlainTextEdit *box, const tavelin::ClickResult &click,
                                  std::size_t index);
