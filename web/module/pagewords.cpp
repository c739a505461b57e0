#include "pagewords.h"

#include <emscripten/bind.h>

#include <map>
#include <utility>

#include "columns.h"
#include "headers.h"
#include "json.h"

using namespace planning;

namespace {

// The translations of the catalogue's contexts the table uses, as the page
// hands them over once it starts.
std::map<std::pair<std::string, std::string>, std::string> catalogue;

void translation(std::string context, std::string source, std::string translated)
{
    catalogue[{std::move(context), std::move(source)}] = std::move(translated);
}

// The contexts whose texts the page hands over.
emscripten::val contexts()
{
    emscripten::val out = emscripten::val::array();
    out.call<void>("push", std::string(planContext));
    out.call<void>("push", std::string(columnContext));
    return out;
}

// The columns a file's column may be read as, in the order of the column
// table.
emscripten::val columns()
{
    emscripten::val out = emscripten::val::array();
    for (int column = 0; column < int(Column::Kind); ++column)
        out.call<void>("push", std::string(columnInfo(Column(column)).key));
    return out;
}

std::string letters(std::size_t index) { return columnLetters(index); }

// A text file's encoding as read and why, by the reason's code.
std::string encodingNote(std::string encoding, int reason)
{
    return wordsJson(encodingNoteWords(encoding, EncodingReason(reason)));
}

// The first line of a text file that is not text in its encoding.
std::string undecodable(double line, std::string encoding, int reason)
{
    return wordsJson(undecodableWords(std::uint64_t(line), encoding, EncodingReason(reason)));
}

} // namespace

std::string wordsJson(const Words &words)
{
    if (words.kind == Words::Literal)
        return jsonText(words.text);
    std::string out = std::string("{\"c\":") + (words.context ? jsonText(words.context) : "null") +
                      ",\"t\":" + jsonText(words.text) +
                      (words.kind == Words::Joined ? ",\"j\":[" : ",\"a\":[");
    for (const Words &arg : words.args)
        out += wordsJson(arg) + ",";
    if (out.back() == ',')
        out.pop_back();
    return out + "]}";
}

std::string pageWords(const Words &words, bool chinese)
{
    if (!chinese)
        return fill(words);
    return fill(words, [](const char *context, const std::string &text) {
        const auto found = catalogue.find({context, text});
        return found == catalogue.end() ? std::string() : found->second;
    });
}

EMSCRIPTEN_BINDINGS(words)
{
    emscripten::function("translation", &translation);
    emscripten::function("wordContexts", &contexts);
    emscripten::function("columns", &columns);
    emscripten::function("columnLetters", &letters);
    emscripten::function("encodingNote", &encodingNote);
    emscripten::function("undecodable", &undecodable);
}
