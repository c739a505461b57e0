// The page's editing session: the plan, the steps undo takes back, the rows
// the filter shows. The module's other parts read the plan from it.
#pragma once

#include <string>

#include "session.h"

planning::Session &editing();
// Whether the plan has changes the page has not saved.
bool modified();
void setModified(bool changed);
// The project as the page shows it, the answer to every edit (module.cpp).
std::string summary();
// A grid of cells from a shown cell on, onto the rows shown from there;
// the lines left over go after the last row.
std::string pasteGrid(std::size_t row, std::size_t column, const planning::Grid &grid);
