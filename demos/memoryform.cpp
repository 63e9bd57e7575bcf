// Each page's handler on fields and boxes held in memory.
#include "memoryform.h"

#include <stdexcept>

#include "arithmetic.h"
#include "comparison.h"
#include "doubleloop.h"
#include "memoryfields.h"
#include "pages.h"
#include "power.h"

namespace demos
{
namespace
{

// The fields and boxes of one page: no page has more than two fields.
struct Form {
    // A missing text becomes an empty string, so a page with one field still gets a `second`,
    // which its handler leaves out. Texts beyond the second are ignored.
    explicit Form(std::span<const std::string> texts)
        : first(texts.size() > 0 ? texts[0] : std::string()),
          second(texts.size() > 1 ? texts[1] : std::string())
    {
    }

    MemoryField first, second;
    MemoryBox highLevel, registerLevel;
    MemoryBusy busy;
};

} // namespace

ClickResult clickOn(const pages::Page &page, std::span<const std::string> texts)
{
    // Each entry pairs a page's address with a lambda that captures nothing, which is what lets it
    // convert to a plain function pointer. The lambda builds that page's own struct of references
    // on the members of `Form`, so the form has to live until the click returns. A new page needs
    // an entry here, or `clickOn` throws for it.
    const struct {
        const pages::Page *page;
        ClickResult (*click)(Form &);
    } handlers[] = {
        {&pages::arithmetic,
         [](Form &f) {
             ArithmeticPage fields{f.first, f.second, f.highLevel, f.registerLevel};
             return arithmeticClick(fields);
         }},
        {&pages::comparison,
         [](Form &f) {
             ComparisonPage fields{f.first, f.second, f.highLevel, f.registerLevel};
             return comparisonClick(fields);
         }},
        {&pages::doubleLoop,
         [](Form &f) {
             DoubleLoopPage fields{f.first, f.highLevel, f.registerLevel, f.busy};
             return doubleLoopClick(fields);
         }},
        {&pages::power,
         [](Form &f) {
             PowerPage fields{f.first, f.second, f.highLevel, f.registerLevel, f.busy};
             return powerClick(fields);
         }},
    };
    Form form(texts);
    for (const auto &handler : handlers) {
        // Pages are matched by address, not by number: a copy of a page finds no handler.
        if (handler.page == &page)
            return handler.click(form);
    }
    throw std::logic_error("a page without a handler: " + std::to_string(page.number));
}

} // namespace demos
