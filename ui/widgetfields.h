// Qt widgets seen through the demonstrations' field and box interface; texts cross as UTF-8.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include "fields.h"
#include "inputdrain.h"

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

class PlainTextBox : public demos::ResultBox
{
public:
    explicit PlainTextBox(QPlainTextEdit *box) : box_(box) {}
    void append(const std::string &line) override;
    void clear() override { box_->clear(); }

private:
    QPlainTextEdit *box_;
};

// The wait cursor over the whole application while a long loop blocks the window; the clicks
// and keys given meanwhile are dropped, not replayed afterwards.
class WaitCursor : public demos::BusyIndicator
{
public:
    void begin() override;
    void end() override;

private:
    InputDrain drain_;
};
