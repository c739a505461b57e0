// The page's words: the wording table's messages as JSON for the page to
// fill from its catalogue, and filled here, in the page's language, for
// what the module writes itself.
#pragma once

#include <string>

#include "words.h"

// {"c": context, "t": template, "a": [arguments]}, {"c", "t": separator,
// "j": [parts]}, or a string for a literal.
std::string wordsJson(const planning::Words &words);

// The message in Chinese from the catalogue the page handed over, or in
// English.
std::string pageWords(const planning::Words &words, bool chinese);
