// The clipboard's cells as the page hands them over: JavaScript arrays of
// rows of strings.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <vector>

std::vector<std::vector<std::string>> gridOf(const emscripten::val &rows);
