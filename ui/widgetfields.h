// Qt widgets seen through the demonstrations' field and box interface; texts cross as UTF-8.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include "fields.h"

class LineEditField : public demos::InputField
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
class PlainTextBox : public demos::ResultBox
{
public:
    explicit PlainTextBox(QPlainTextEdit *box) : box_(box) {}
    void append(const std::string &line) override;
    void clear() override { box_->clear(); }

private:
    QPlainTextEdit *box_;
};
