// Looking things up in a page's descriptor, and running a page's click.
#include "pages/page.h"

#include <exception>
#include <utility>

namespace tavelin::pages
{

// Connects a page's descriptor with what a click read. Handlers run through recordClick, which
// catches their errors and then builds the page's program from the values that inputs() puts in
// field order. readings() applies the same reading rules to plain texts without running a handler,
// and verdict() compares a register-level result with the high-level one.
const Field *Page::field(std::string_view variable) const
{
    for (const Field &field : fields) {
        if (field.variable == variable)
            return &field;
    }
    return nullptr;
}

std::vector<Integer> Page::inputs(const ClickResult &click) const
{
    std::vector<Integer> values;
    for (const Field &field : fields) {
        const FieldRead *read = click.field(field.variable);
        values.push_back(read ? read->value : 0); // an unread variable keeps its start value
    }
    return values;
}

namespace
{

// A field that only holds a text, so that the field rules read it as a click would.
class TextField : public InputField
{
public:
    explicit TextField(std::string text) : text_(std::move(text)) {}
    std::string text() const override { return text_; }
    void setText(const std::string &text) override { text_ = text; }
    void setFocus() override {}

private:
    std::string text_;
};

} // namespace

std::vector<FieldRead> Page::readings(std::span<const std::string> texts) const
{
    ClickResult click;
    // Stops at the shorter of the two lists: a field without a text gets no reading, and surplus
    // texts are ignored.
    for (std::size_t i = 0; i < fields.size() && i < texts.size(); ++i) {
        TextField field(texts[i]);
        if (fields[i].width == Width::word) {
            Word value = 0;
            click.read(fields[i].variable, field, value);
        } else {
            Integer value = 0;
            click.read(fields[i].variable, field, value);
        }
    }
    return click.fields;
}

ClickResult recordClick(const Page &page, const std::function<void(ClickResult &)> &work)
{
    ClickResult click;
    try {
        work(click);
    } catch (const std::exception &error) {
        click.error = error.what();
    } catch (...) {
        click.error = "Unbekannter Fehler";
    }
    // Stands after the handlers so that a failed click gets a program too. An exception thrown
    // here is not recorded but passes to the caller.
    click.program = page.program(page.inputs(click));
    return click;
}

std::string_view verdict(const Expected &expected, std::uint32_t bits)
{
    // The width decides the reading: a word takes the low 16 bits as unsigned, so 0xFFFF is 65535,
    // while an integer takes all 32 as signed, so 0xFFFFFFFF is -1.
    const Integer machine = expected.width == Width::word ? Integer{static_cast<Word>(bits)}
                                                          : static_cast<Integer>(bits);
    return machine == expected.highLevel ? "gleich" : "anders";
}

} // namespace tavelin::pages
