// A page's handler on fields and boxes held in memory.
#include "pages/memoryform.h"

#include <vector>

#include "pages/memoryfields.h"

namespace tavelin
{

// Builds a form from the given texts, runs the page's own click on it and returns the click's
// record; the fields and boxes end with the call.
ClickResult clickOn(const pages::Page &page, std::span<const std::string> texts)
{
    std::vector<MemoryField> fields;
    for (std::size_t i = 0; i < page.fields.size(); ++i)
        fields.emplace_back(i < texts.size() ? texts[i] : std::string());
    // Addresses are taken after the last emplace_back, since a growing vector moves its fields.
    std::vector<InputField *> controls;
    for (MemoryField &field : fields)
        controls.push_back(&field);
    MemoryBox highLevel, registerLevel;
    MemoryBusy busy;
    pages::Form form{controls, highLevel, registerLevel, busy};
    return page.click(form);
}

} // namespace tavelin
