// Fields and boxes held in memory, recording what a page's handler did to them: a click without
// a window, for the worksheets written from the command line and for the tests.
#pragma once

#include <string>
#include <vector>

#include "pages/fields.h"

namespace tavelin
{

class MemoryField : public InputField
{
public:
    explicit MemoryField(std::string text = {}) : value(std::move(text)) {}
    std::string text() const override { return value; }
    void setText(const std::string &text) override { value = text; }
    void setFocus() override { ++focusCount; }

    std::string value;
    int focusCount = 0;
};

class MemoryBox : public ResultBox
{
public:
    explicit MemoryBox(std::vector<std::string> start = {}) : lines(std::move(start)) {}
    void append(const std::string &line) override { lines.push_back(line); }
    void clear() override
    {
        lines.clear();
        ++clearCount;
    }

    std::vector<std::string> lines;
    int clearCount = 0;
};

class MemoryBusy : public BusyIndicator
{
public:
    void begin() override { ++depth, ++begins; }
    void end() override { --depth; }

    int depth = 0;
    int begins = 0;
};

} // namespace tavelin
