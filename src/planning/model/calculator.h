// The calculator's one operation: from the texts of its fields to the net
// capacity, the hardware that holds it, or the days a budget holds. The
// command line, the web page and the calculator window's hand-over to the
// planner all ask it, so that a default, a reading or a refusal is decided
// here once; each front end turns a Refusal into its own words.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "project.h"
#include "sizing.h"
#include "values.h"

namespace planning {

enum class Question {
    Capacity,  // net capacity of a stream kept some days
    Hardware,  // the disks and arrays or heads for a capacity
    Retention, // the whole days a budget holds
};

// The texts of the fields; an empty optional is a field not given. Not
// given, cbr, hours, head and shelves take the presets; the others are
// required where the question needs them.
struct CalculatorText {
    std::optional<std::string_view> rate, channels, days, cbr, hours;
    // Whole TB, in place of the stream (hardware) or of the arrays (retention).
    std::optional<std::string_view> capacity;
    std::optional<std::string_view> disk, bays, raid, head, shelves;
    std::optional<std::string_view> arrays; // retention: how many arrays the budget is
};

// Why a question has no answer: a field missing, two ways of giving one
// input given together, a text that is no value, or the arithmetic refusing.
struct CalculatorRefusal {
    enum Kind {
        None,
        Missing,       // field is required
        MissingEither, // give field, or other and what comes with it
        Excluded,      // field and other exclude each other
        Misread,       // field's text is not a value (why)
        Refused,       // the arithmetic refused (refusal)
    };
    Kind kind = None;
    Field field = Field::Rate;
    Field other = Field::Rate;
    planning::Misread why = planning::Misread::NotOfForm;
    sizing::Refusal refusal = sizing::Refusal::TooLarge;

    explicit operator bool() const { return kind != None; }
    // The refusal as a plan's Problem, for the kinds a Problem has.
    [[nodiscard]] Problem problem() const;
};

struct CalculatorAnswer {
    std::optional<sizing::Capacity> capacity; // when computed from the stream
    std::uint64_t wholeTerabytes = 0;         // the capacity rounded up, or as given
    std::optional<sizing::Hardware> hardware;
    double usableTerabytes = 0.0; // what the hardware's data disks hold
    std::optional<std::uint64_t> days;
    CalculatorRefusal refusal;
};

// The texts the calculator opens with: the presets' stream and hardware,
// the rest not given.
[[nodiscard]] CalculatorText openingText();

[[nodiscard]] CalculatorAnswer calculate(Question question, const CalculatorText &text);

} // namespace planning
