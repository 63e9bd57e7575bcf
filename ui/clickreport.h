// What one click on a Start button read and wrote, as TForm1 tells its helpers (the teaching
// layer, the step panels) once the handler has returned.
#pragma once

#include <QList>
#include <cstdint>
#include <string>
#include <vector>

struct ClickReport {
    int page = 0; // 1 to 4
    // Each field's value as the handler computed with it, in the order it read them: what the
    // text gave, or 0 when it was no number.
    std::vector<std::int32_t> values;
    std::vector<bool> reset;        // for each field: reset to "1" by this click
    std::vector<std::string> typed; // for each field: its text as the click found it
    QList<int> registerLines;       // the register-level box's lines this click wrote, in order
    bool finished = false;          // the handler ran to its end; false after an error
};
