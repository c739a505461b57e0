// The page's calculator: the calculator operation behind two calls, the
// form's opening values and its answer, both as JSON under the command
// line's keys.
#include <emscripten/bind.h>

#include <nlohmann/json.hpp>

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
    std::string texts[11];
    const auto field = [&](const char *name, std::size_t i, bool optional) {
        std::optional<std::string_view> text;
        if (given.is_object() && given.contains(name) && given[name].is_string())
            texts[i] = given[name].get<std::string>();
        if (!optional || !trimmed(texts[i]).empty())
            text = texts[i];
        return text;
    };
    CalculatorText text;
    text.rate = field("rate", 0, false);
    text.channels = field("channels", 1, false);
    text.days = field("days", 2, false);
    text.cbr = field("cbr", 3, true);
    text.hours = field("hours", 4, true);
    text.disk = field("disk", 5, false);
    text.bays = field("bays", 6, false);
    text.raid = field("raid", 7, false);
    text.head = field("head", 8, true);
    text.shelves = field("shelves", 9, true);
    text.arrays = field("arrays", 10, false);

    const ValueOf valueOf = [&text](Field f) {
        const std::optional<std::string_view> CalculatorText::*const of[] = {
            &CalculatorText::rate,    &CalculatorText::channels, &CalculatorText::days,
            &CalculatorText::cbr,     &CalculatorText::hours,    &CalculatorText::disk,
            &CalculatorText::bays,    &CalculatorText::raid,     &CalculatorText::head,
            &CalculatorText::shelves, &CalculatorText::arrays};
        const Field fields[] = {Field::Rate,  Field::Channels, Field::Days,  Field::Cbr,
                                Field::Hours, Field::Disk,     Field::Bays,  Field::Raid,
                                Field::Head,  Field::Shelves,  Field::Arrays};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            if (fields[i] == f)
                return std::string((text.*of[i]).value_or(""));
        return std::string();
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
