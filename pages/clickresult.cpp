// Recording a click as its handler reads and writes, and finding things in the record.
#include "pages/clickresult.h"

namespace tavelin
{

// The result points into `fields`, so a later read() may leave it dangling when the vector grows.
// If a variable was read twice, the first reading is found.
const FieldRead *ClickResult::field(std::string_view variable) const
{
    for (const FieldRead &read : fields) {
        if (read.variable == variable)
            return &read;
    }
    return nullptr;
}

std::optional<std::size_t> ClickResult::line(Column column, std::string_view result) const
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].column == column && lines[i].shows == result)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ClickResult::linesAfter(std::size_t index) const
{
    // at() throws std::out_of_range for an index past the record.
    const Column column = lines.at(index).column;
    if (const auto cleared = clearedAt[static_cast<std::size_t>(column)];
        cleared && index < *cleared)
        return std::nullopt;
    std::size_t after = 0;
    for (std::size_t i = index + 1; i < lines.size(); ++i)
        after += lines[i].column == column;
    return after;
}

namespace
{

template <typename Variable>
void readInto(ClickResult &click, std::string_view variable, InputField &field, Variable &value)
{
    FieldReading reading = ReadInputField(field, value);
    // `value` is copied after the read, so a failed conversion records what the caller had put
    // there beforehand.
    click.fields.push_back(
        {std::string(variable), std::move(reading.typed), Integer{value}, reading.failure});
}

} // namespace

void ClickResult::read(std::string_view variable, InputField &field, Word &value)
{
    readInto(*this, variable, field, value);
}

void ClickResult::read(std::string_view variable, InputField &field, Integer &value)
{
    readInto(*this, variable, field, value);
}

void ResultColumn::clear()
{
    box_.clear();
    // Earlier lines stay in the record, which keeps indices stable; only this mark tells that the
    // box lost them.
    click_.clearedAt[static_cast<std::size_t>(column_)] = click_.lines.size();
}

void ResultColumn::append(std::string_view shows, Integer value)
{
    append(shows, value, integerToText(value));
}

void ResultColumn::append(std::string_view shows, Integer value, const std::string &text)
{
    // The box comes first: if its append throws, no line is recorded.
    box_.append(text);
    click_.lines.push_back({column_, std::string(shows), value, text});
}

} // namespace tavelin
