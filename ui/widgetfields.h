// Qt widgets seen through the demonstrations' field and box interface; texts cross as UTF-8.
// Both adapters also record what the current click did to them, for the click report.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <optional>

#include "fields.h"
#include "inputdrain.h"

class LineEditField : public demos::InputField
{
public:
    explicit LineEditField(QLineEdit *edit) : edit_(edit) {}
    std::string text() const override { return edit_->text().toStdString(); }
    void setText(const std::string &text) override
    {
        reset_ = true; // the handlers write a field only to reset it
        edit_->setText(QString::fromStdString(text));
    }
    void setFocus() override { edit_->setFocus(); }
    void valueRead(std::int32_t value) override { valueRead_ = value; }

    // Forgets the previous click.
    void beginClick()
    {
        valueRead_.reset();
        reset_ = false;
        typed_ = text();
    }
    // The field's text as the click found it, before a reset.
    const std::string &clickText() const { return typed_; }
    // What this click's handler computed with, once it has read the field.
    std::optional<std::int32_t> clickValue() const { return valueRead_; }
    // Whether this click reset the field to "1" because its text was no number.
    bool clickReset() const { return reset_; }

private:
    QLineEdit *edit_;
    std::optional<std::int32_t> valueRead_;
    bool reset_ = false;
    std::string typed_;
};

class PlainTextBox : public demos::ResultBox
{
public:
    explicit PlainTextBox(QPlainTextEdit *box) : box_(box) {}
    void append(const std::string &line) override;
    void clear() override
    {
        written_.clear();
        box_->clear();
    }

    void beginClick() { written_.clear(); }
    // The box's line numbers this click appended, in order, as far as they are still there.
    const QList<int> &clickLines() const { return written_; }

private:
    QPlainTextEdit *box_;
    QList<int> written_;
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
