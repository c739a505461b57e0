// The page's calculator: the calculator operation behind two calls, the
// form's opening values and its answer, both as JSON under the command
// line's keys.
#include <emscripten/bind.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "calculator.h"
#include "pagewords.h"
#include "presets.h"
#include "words.h"

using namespace planning;
using nlohmann::json;

namespace {

// A refusal with its words, naming the form's fields as the planner's
// columns are named and quoting what was typed.
json problemJson(const Problem &problem, const ValueOf &valueOf)
{
    if (!problem)
        return nullptr;
    return {{"kind", int(problem.kind)},
            {"words", json::parse(wordsJson(problemWords(problem, Naming::Column, valueOf)))}};
}

// The form's fields: the name the page gives each by, the field its words
// name, where the operation takes it, and whether an empty one takes the
// preset.
struct FormField {
    const char *name;
    Field field;
    std::optional<std::string_view> CalculatorText::*member;
    bool optional;
};
const FormField formFields[] = {
    {"rate", Field::Rate, &CalculatorText::rate, false},
    {"channels", Field::Channels, &CalculatorText::channels, false},
    {"days", Field::Days, &CalculatorText::days, false},
    {"cbr", Field::Cbr, &CalculatorText::cbr, true},
    {"hours", Field::Hours, &CalculatorText::hours, true},
    {"disk", Field::Disk, &CalculatorText::disk, false},
    {"bays", Field::Bays, &CalculatorText::bays, false},
    {"raid", Field::Raid, &CalculatorText::raid, false},
    {"head", Field::Head, &CalculatorText::head, true},
    {"shelves", Field::Shelves, &CalculatorText::shelves, true},
    {"arrays", Field::Arrays, &CalculatorText::arrays, false},
};

// The form as the calculator window opens, and the rates it offers; the
// arrays bought are those the opening plan needs.
std::string calculatorOpening()
{
    const CalculatorAnswer plan = calculate(Question::Hardware, openingText());
    const auto list = [](const auto &texts) {
        json out = json::array();
        for (const char *text : texts)
            out.push_back(text);
        return out;
    };
    return json{{"fields",
                 {{"rate", preset::rate},
                  {"channels", preset::channelsText},
                  {"days", preset::daysText},
                  {"cbr", std::to_string(preset::cbrPercent)},
                  {"hours", std::to_string(preset::hours)},
                  {"disk", preset::disk},
                  {"bays", preset::baysText},
                  {"raid", preset::raid},
                  {"head", preset::head},
                  {"shelves", preset::shelvesText},
                  {"arrays", plan.hardware ? std::to_string(plan.hardware->servers) : ""}}},
                {"rates", list(preset::rates)},
                {"disks", list(preset::diskSuggestions)},
                {"bays", list(preset::baySuggestions)},
                {"raids", list(preset::raids)},
                {"heads", list(preset::heads)}}
        .dump();
}

// The form's answer: the capacity and hardware for its stream and arrays,
// and the days the arrays bought hold. Fields given by an object of texts
// by their names; an empty cbr, hours, head or shelves takes the preset.
// Capacities are the four decimals the window shows, as text, so that no
// trailing zero is lost.
std::string calculateForm(const std::string &form)
{
    const json given = json::parse(form, nullptr, false);
    std::map<Field, std::string> texts; // as given; the answer's words quote them
    CalculatorText text;
    for (const FormField &f : formFields) {
        std::string &typed = texts[f.field];
        if (given.is_object() && given.contains(f.name) && given[f.name].is_string())
            typed = given[f.name].get<std::string>();
        if (!f.optional || !trimmed(typed).empty())
            text.*f.member = typed;
    }
    const ValueOf valueOf = [&texts](Field field) {
        const auto typed = texts.find(field);
        return typed == texts.end() ? std::string() : typed->second;
    };
    const CalculatorAnswer hardware = calculate(Question::Hardware, text);
    json out{{"problem", problemJson(hardware.refusal.problem(), valueOf)}};
    if (hardware.capacity) {
        out["capacity_tb"] = sizing::fourDecimals(hardware.capacity->terabytes);
        out["capacity_tb_whole"] = hardware.capacity->wholeTerabytes;
    }
    if (const auto &h = hardware.hardware) {
        out["disks"] = h->disks;
        if (h->head == sizing::Head::StorageServer) {
            out["arrays"] = h->servers;
        } else {
            out["heads"] = h->heads;
            out["shelves"] = h->shelves;
        }
        out["usable_tb"] = sizing::fourDecimals(hardware.usableTerabytes);
    }
    // The reverse question, at the same stream: the arrays bought, not a capacity.
    const CalculatorAnswer retention = calculate(Question::Retention, text);
    out["retentionProblem"] = problemJson(retention.refusal.problem(), valueOf);
    if (retention.days)
        out["days"] = *retention.days;
    return out.dump();
}

} // namespace

EMSCRIPTEN_BINDINGS(calculator)
{
    emscripten::function("calculatorOpening", &calculatorOpening);
    emscripten::function("calculate", &calculateForm);
}
