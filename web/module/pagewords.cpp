#include "pagewords.h"

#include <emscripten/bind.h>

#include <nlohmann/json.hpp>

#include <iterator>

#include <map>
#include <utility>

#include "columns.h"
#include "headers.h"
#include "json.h"
#include "presets.h"

using namespace planning;
using nlohmann::json;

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

// A text as the catalogues know it.
json shown(const ShownText &text) { return {{"context", text.context}, {"source", text.source}}; }

// The input columns in the order of the column table, as the page titles
// them and reads a file's column as one: each one's key, title, help and
// part (name, group or hardware); and the RAID levels and heads a site's
// hardware offers, in the order of their choices.
std::string columns()
{
    const char *const parts[] = {"name", "group", "hardware"};
    json list = json::array();
    for (int column = 0; column < int(Column::Kind); ++column) {
        const ColumnInfo &info = columnInfo(Column(column));
        list.push_back({{"key", info.key},
                        {"title", shown(info.title)},
                        {"help", shown(info.help)},
                        {"part", parts[info.part]}});
    }
    return json{
        {"columns", list},
        {"raids", std::vector<std::string>(std::begin(preset::raids), std::end(preset::raids))},
        {"heads", std::vector<std::string>(std::begin(preset::heads), std::end(preset::heads))}}
        .dump();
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
