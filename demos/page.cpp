// Looking things up in a page's descriptor, and running a page's click.
#include "page.h"

#include <exception>

namespace demos::pages
{

const Field *Page::field(std::string_view variable) const
{
    for (const Field &field : fields) {
        if (field.variable == variable)
            return &field;
    }
    return nullptr;
}

// The values follow the order of `fields`, one for each, so a position in the result means the
// same field as in the page.
std::vector<Integer> Page::inputs(const ClickResult &click) const
{
    std::vector<Integer> values;
    for (const Field &field : fields) {
        const FieldRead *read = click.field(field.variable);
        values.push_back(read ? read->value : 0); // an unread variable keeps its start value
    }
    return values;
}

// An exception from `work` becomes the click's error text, while whatever was recorded before it
// stays. The program is built in both cases, from the values read so far. It is built outside the
// try block, so an exception from there reaches the caller.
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
    click.program = page.program(page.inputs(click));
    return click;
}

// The bits are narrowed before comparing: a word with 65534 against a high-level -2 gives
// "anders", though the low 16 bits agree.
std::string_view verdict(const Expected &expected, std::uint32_t bits)
{
    const Integer machine = expected.width == Width::word ? Integer{static_cast<Word>(bits)}
                                                          : static_cast<Integer>(bits);
    return machine == expected.highLevel ? "gleich" : "anders";
}

} // namespace demos::pages
