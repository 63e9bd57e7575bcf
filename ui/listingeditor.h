// The editor of a learner's own version: a plain text box with the line numbers in a margin,
// where the line an error names and the lines a repair changed are marked. The marks live in
// the margin, so that the step panel's mark of the line about to run (the box's own selection
// marks) never hides them; a changed line's mark moves with its line while the learner edits.
#pragma once

#include <QPlainTextEdit>
#include <vector>

class ListingEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ListingEditor(QWidget *parent = nullptr);

    // Line numbers count from 0 here, from 1 in the margin; -1: no error line.
    void markError(int line);
    void markChanged(const std::vector<int> &lines);
    void clearMarks();
    int errorLine() const { return errorLine_; }
    std::vector<int> changedLines() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class LineNumberMargin;
    int marginWidth() const;
    void fitMargin();
    void paintMargin(QPaintEvent *event);

    QWidget *margin_;
    int errorLine_ = -1;
};
