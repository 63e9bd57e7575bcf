// The marks a box shows on whole lines, in layers that different helpers set on their own: the
// earlier clicks' lines muted, the line at the caret while the box has the focus, the lines that
// differ, and the instruction about to run. Each box has one owner of its marks, which combines
// the layers into the box's extra selections, so that no helper's marks replace another's.
#pragma once

#include <QObject>
#include <QTextEdit>
#include <array>

class QPlainTextEdit;

class LineMarks : public QObject
{
    Q_OBJECT // so that a box's children can be told apart by type

        public :
        // Drawn in this order, each over the ones before it: a line marked as different or as the
        // next step keeps its mark with the caret on it.
        enum class Layer {
            earlier,
            caret,
            difference,
            step
        };
    // Every selection carries its layer in this property, for whoever reads a box's selections.
    static constexpr int layerProperty = QTextFormat::UserProperty + 1;

    // The box's marks, made the first time they are asked for.
    static LineMarks &of(QPlainTextEdit *box);

    void set(Layer layer, const QList<QTextEdit::ExtraSelection> &selections);
    void clear(Layer layer) { set(layer, {}); }

    // A selection of the whole width of the line at `at`, on `background`; in `text` where given.
    static QTextEdit::ExtraSelection wholeLine(const QTextCursor &at, const QColor &background,
                                               const QColor &text = QColor());

    // The background of a line that differs: a tint of the selection colour over the box's,
    // visible in light and dark palettes, and never the only sign, as the text is bold too.
    static QColor differenceTint(const QPalette &palette);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LineMarks(QPlainTextEdit *box);
    void showCaretLine();
    void paintBands();
    void apply();

    QPlainTextEdit *box_;
    std::array<QList<QTextEdit::ExtraSelection>, 4> layers_;
};
