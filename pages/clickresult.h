// What one click on a Start button did, as its handler returns it: the numbers it read and
// computed with, each line it wrote with what that line shows, whether it ran to its end, and
// the page's register-level listing on its numbers. Whoever shows more than the handler wrote
// (the marks and causes, the step panel, a worksheet) takes it from here, so that a click is
// computed once.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "pages/conversion.h"
#include "pages/fields.h"

namespace tavelin
{

// A page's two result columns, each in a box of its own.
enum class Column : std::uint8_t { highLevel, registerLevel };

// One field as the click read it.
struct FieldRead {
    std::string variable; // as the listings name it: "A", "basis"
    std::string typed;    // the field's text as the click found it
    // What the variable held afterwards, the number the click computed with: what the text gave
    // (a Word's low 16 bits), or 0 when it was no number.
    Integer value = 0;
    std::optional<ConversionFailure>
        failure; // why the field now shows "1"; nothing if it converted
};

// One line the click appended to a result box.
struct WrittenLine {
    Column column;
    std::string
        shows; // the result it shows, as the listings name it: "x4", "erg"; "msec" for a time
    Integer value = 0; // that result
    std::string text;  // the line as appended
};

struct ClickResult {
    std::vector<FieldRead> fields;    // in the order the click read them
    std::vector<WrittenLine> lines;   // in the order the click wrote them
    std::optional<std::string> error; // what the click stopped with; nothing when it ran to its end
    // The page's register-level listing on the numbers the click read; set once the click is over.
    std::optional<machine::Program> program;
    // For each column: how many of `lines` had been written when the click last cleared its box.
    std::array<std::optional<std::size_t>, 2> clearedAt;

    // The field read into `variable`; nothing when the click read no such field.
    const FieldRead *field(std::string_view variable) const;
    // The index in `lines` of the line in `column` that shows `result`, if the click wrote one.
    std::optional<std::size_t> line(Column column, std::string_view result) const;
    // How many lines the click wrote to the same box after lines[index]: the box's last lines are
    // the click's. Nothing when a later clear took the line away again.
    std::optional<std::size_t> linesAfter(std::size_t index) const;

    // ReadInputField, recording what it read.
    void read(std::string_view variable, InputField &field, Word &value);
    void read(std::string_view variable, InputField &field, Integer &value);
};

// A result box as a handler writes it: every clear and line is recorded in the click's result.
class ResultColumn
{
public:
    ResultColumn(ClickResult &click, ResultBox &box, Column column)
        : click_(click), box_(box), column_(column)
    {
    }

    void clear();
    // Appends the value's decimal text, or `text` when the line says more than the number.
    void append(std::string_view shows, Integer value);
    void append(std::string_view shows, Integer value, const std::string &text);

private:
    ClickResult &click_;
    ResultBox &box_;
    Column column_;
};

} // namespace tavelin
