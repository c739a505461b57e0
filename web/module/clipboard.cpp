// The clipboard's text to cells and back, as the planner's window reads and
// writes it, for the page's copy and paste.
#include "clipboard.h"

#include <emscripten/bind.h>

#include "textrows.h"

std::vector<std::vector<std::string>> gridOf(const emscripten::val &rows)
{
    std::vector<std::vector<std::string>> grid(rows["length"].as<std::size_t>());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const emscripten::val row = rows[i];
        const auto cells = row["length"].as<std::size_t>();
        for (std::size_t j = 0; j < cells; ++j)
            grid[i].push_back(row[j].as<std::string>());
    }
    return grid;
}

namespace {

// Tab-separated text, rows of cells: an array of arrays of strings.
emscripten::val clipboardCells(std::string text)
{
    emscripten::val rows = emscripten::val::array();
    for (const std::vector<std::string> &cells : planning::clipboardCells(text)) {
        emscripten::val row = emscripten::val::array();
        for (const std::string &cell : cells)
            row.call<void>("push", cell);
        rows.call<void>("push", row);
    }
    return rows;
}

// Cells as tab-separated text; the page's copy ends at the last cell, with
// no line break after it.
std::string clipboardText(emscripten::val rows)
{
    std::string text = planning::clipboardText(gridOf(rows));
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace

EMSCRIPTEN_BINDINGS(clipboard)
{
    emscripten::function("clipboardCells", &clipboardCells);
    emscripten::function("clipboardText", &clipboardText);
}
