// The calculator's operation as tables: the three questions from the texts
// of their fields, with the digits every front end shows, and each refusal
// with the field it names.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "calculator.h"
#include "presets.h"

using namespace planning;

namespace {

using Text = std::optional<std::string_view>;

} // namespace

// The expected terabytes follow from rate, channels and days, with 1024 as the step between units.
// In the first row 4 × 1024 kbps × 36 channels / 8 is 18432 KB a second. Times 86400 seconds and
// 30 days, then divided by 1024 three times, that is 44.4946 TB.
TEST_CASE("the calculator's capacity")
{
    // A field left as {} is one the user did not give. The first and third rows give the same
    // answer, so an omitted CBR counts as 100 percent and omitted hours count as 24.
    struct Case {
        Text rate, channels, days, cbr, hours;
        std::string terabytes;
        std::uint64_t whole;
    };
    const std::vector<Case> cases = {
        {"4M", "36", "30", {}, {}, "44.4946", 45},
        {"4M", "36", "30", "110", {}, "48.9441", 49},
        {"4M", "36", "30", "100", "24", "44.4946", 45},
        {"4M", "36", "30", {}, "12", "22.2473", 23},
        {"512K", "7", "15", "120%", {}, "0.6489", 1},
    };
    for (const Case &c : cases) {
        CAPTURE(c.terabytes);
        CalculatorText text;
        text.rate = c.rate;
        text.channels = c.channels;
        text.days = c.days;
        text.cbr = c.cbr;
        text.hours = c.hours;
        const CalculatorAnswer answer = calculate(Question::Capacity, text);
        REQUIRE_FALSE(answer.refusal);
        REQUIRE(answer.capacity);
        CHECK(sizing::fourDecimals(answer.capacity->terabytes) == c.terabytes);
        // The whole figure is rounded up, not to the nearest: 22.2473 becomes 23 and 0.6489
        // becomes 1.
        CHECK(answer.wholeTerabytes == c.whole);
        CHECK_FALSE(answer.hardware);
    }
}

TEST_CASE("the calculator's hardware")
{
    struct Case {
        const char *name;
        CalculatorText text;
        std::uint64_t whole, disks, servers, heads, shelves;
        std::string usable;
    };
    // The stream is unchanged, so the 29 disks stay the same; only their housing changes, from two
    // servers to one head and one shelf.
    CalculatorText ipSan = openingText();
    ipSan.head = "ipsan";
    CalculatorText byCapacity = openingText();
    // Capacity and stream exclude each other under this question, so the stream's fields must be
    // cleared before a capacity is set. Left in place, they would turn the case into an Excluded
    // refusal.
    byCapacity.rate = byCapacity.channels = byCapacity.days = {};
    byCapacity.capacity = "45";
    CalculatorText threeShelves = byCapacity;
    // 100 TB is enough to need all three shelves: the 63 disks take four enclosures, one head and
    // its three shelves.
    threeShelves.capacity = "100";
    threeShelves.head = "ipsan";
    threeShelves.shelves = "3";
    CalculatorText serversIgnoreShelves = openingText();
    // A shelf count of zero is accepted here because servers make no use of it. The text is still
    // read, though: the refusals below include shelves of "x" under servers.
    serversIgnoreShelves.shelves = "0";
    const std::vector<Case> cases = {
        {"the window's opening choices", openingText(), 45, 29, 2, 0, 0, "45.4747"},
        {"IP SAN heads", ipSan, 45, 29, 0, 1, 1, "45.4747"},
        {"a capacity given", byCapacity, 45, 29, 2, 0, 0, "45.4747"},
        {"three shelves a head", threeShelves, 100, 63, 0, 1, 3, "100.0444"},
        {"servers take no shelves", serversIgnoreShelves, 45, 29, 2, 0, 0, "45.4747"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const CalculatorAnswer answer = calculate(Question::Hardware, c.text);
        REQUIRE_FALSE(answer.refusal);
        REQUIRE(answer.hardware);
        // The exact capacity is present only when it was worked out from a stream. The whole
        // terabytes are filled in either way, which is why the next check needs no condition.
        CHECK(answer.capacity.has_value() == !c.text.capacity);
        CHECK(answer.wholeTerabytes == c.whole);
        CHECK(answer.hardware->disks == c.disks);
        CHECK(answer.hardware->servers == c.servers);
        CHECK(answer.hardware->heads == c.heads);
        CHECK(answer.hardware->shelves == c.shelves);
        CHECK(sizing::fourDecimals(answer.usableTerabytes) == c.usable);
    }
}

// Retention runs the capacity sum backwards and drops the part of a day left over. The first
// stream takes 44.4946 / 30 = 1.4832 TB a day, so 45 TB lasts 30.3 days and counts as 30. With
// three RAID6 arrays of 16 bays, 42 data disks of 4000 × 10⁹ bytes hold 152.795 TB, or 103 days.
TEST_CASE("the calculator's retention")
{
    struct Case {
        Text rate, channels, cbr, hours, capacity, disk, bays, raid, arrays;
        std::uint64_t days;
    };
    // The last row holds less than one day of recording. That is an answer of zero days, not a
    // refusal, so the optional must still have a value.
    const std::vector<Case> cases = {
        {"4M", "36", {}, {}, "45", {}, {}, {}, {}, 30},
        {"4M", "36", {}, {}, {}, "4000G", "16", "raid6", "3", 103},
        {"4M", "36", "110", {}, "45", {}, {}, {}, {}, 27},
        {"4M", "36", {}, "12", "45", {}, {}, {}, {}, 60},
        {"4M", "36", {}, {}, "1", {}, {}, {}, {}, 0},
    };
    for (const Case &c : cases) {
        CAPTURE(c.days);
        // The texts are matched to members by position, with the days, head and shelves left out.
        // Reordering the members of CalculatorText would move these texts into other fields
        // without a type error.
        const CalculatorText text{c.rate, c.channels, {},     c.cbr, c.hours, c.capacity,
                                  c.disk, c.bays,     c.raid, {},    {},      c.arrays};
        const CalculatorAnswer answer = calculate(Question::Retention, text);
        REQUIRE_FALSE(answer.refusal);
        REQUIRE(answer.days);
        CHECK(*answer.days == c.days);
    }
}

TEST_CASE("the calculator's refusals name their field")
{
    using R = CalculatorRefusal;
    // Not every column counts in every row. The columns other, why and refusal are compared only
    // for the kinds that use them; elsewhere NotOfForm, TooLarge or a repeated field merely fills
    // the place.
    struct Case {
        const char *name;
        Question question;
        CalculatorText text;
        R::Kind kind;
        Field field, other;
        Misread why;
        sizing::Refusal refusal;
    };
    // Each case starts from a fresh copy of the opening choices and changes only what it is about.
    // The parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
    const auto with = [](void (*change)(CalculatorText &)) {
        CalculatorText text = openingText();
        change(text);
        return text;
    };
    const auto NotOfForm = Misread::NotOfForm;
    const auto TooLarge = sizing::Refusal::TooLarge;
    // A refusal from the sizing names one field for a group of inputs: zero channels are reported
    // under Rate, and two bays under Disk. The sizing refusal in the last column tells the actual
    // reason. The channel count 18446744073709551616 is 2 to the power of 64, one more than 64
    // bits can hold.
    const std::vector<Case> cases = {
        {"no rate", Question::Capacity, with([](CalculatorText &t) { t.rate = {}; }), R::Missing,
         Field::Rate, Field::Rate, NotOfForm, TooLarge},
        {"no days", Question::Capacity, with([](CalculatorText &t) { t.days = {}; }), R::Missing,
         Field::Days, Field::Rate, NotOfForm, TooLarge},
        {"neither capacity nor stream", Question::Hardware,
         with([](CalculatorText &t) { t.rate = t.channels = t.days = {}; }), R::MissingEither,
         Field::Capacity, Field::Rate, NotOfForm, TooLarge},
        {"capacity and stream", Question::Hardware,
         with([](CalculatorText &t) { t.capacity = "45"; }), R::Excluded, Field::Capacity,
         Field::Rate, NotOfForm, TooLarge},
        {"capacity and arrays", Question::Retention,
         with([](CalculatorText &t) { t.capacity = "45"; }), R::Excluded, Field::Capacity,
         Field::Disk, NotOfForm, TooLarge},
        {"neither capacity nor arrays", Question::Retention,
         with([](CalculatorText &t) { t.disk = t.bays = t.raid = {}; }), R::MissingEither,
         Field::Capacity, Field::Arrays, NotOfForm, TooLarge},
        {"a rate of no form", Question::Capacity, with([](CalculatorText &t) { t.rate = "4X"; }),
         R::Misread, Field::Rate, Field::Rate, NotOfForm, TooLarge},
        {"channels past 64 bits", Question::Capacity,
         with([](CalculatorText &t) { t.channels = "18446744073709551616"; }), R::Misread,
         Field::Channels, Field::Channels, Misread::TooLarge, TooLarge},
        {"an empty CBR is given", Question::Capacity, with([](CalculatorText &t) { t.cbr = ""; }),
         R::Misread, Field::Cbr, Field::Cbr, NotOfForm, TooLarge},
        {"bad shelves under servers", Question::Hardware,
         with([](CalculatorText &t) { t.shelves = "x"; }), R::Misread, Field::Shelves,
         Field::Shelves, NotOfForm, TooLarge},
        {"zero channels", Question::Capacity, with([](CalculatorText &t) { t.channels = "0"; }),
         R::Refused, Field::Rate, Field::Rate, NotOfForm, sizing::Refusal::NoChannels},
        {"bays that do not fit the RAID", Question::Hardware,
         with([](CalculatorText &t) { t.bays = "2"; }), R::Refused, Field::Disk, Field::Disk,
         NotOfForm, sizing::Refusal::BaysDoNotFitRaid},
        {"zero arrays", Question::Retention, with([](CalculatorText &t) { t.arrays = "0"; }),
         R::Refused, Field::Arrays, Field::Arrays, NotOfForm, sizing::Refusal::NoArrays},
        {"zero rate in retention", Question::Retention,
         with([](CalculatorText &t) { t.rate = "0K", t.arrays = "2"; }), R::Refused, Field::Rate,
         Field::Rate, NotOfForm, sizing::Refusal::NoRate},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const CalculatorAnswer answer = calculate(c.question, c.text);
        CHECK(answer.refusal.kind == c.kind);
        CHECK(answer.refusal.field == c.field);
        // Only these two kinds speak of a pair of alternatives, so only they have a second field
        // to compare.
        if (c.kind == R::MissingEither || c.kind == R::Excluded)
            CHECK(answer.refusal.other == c.other);
        if (c.kind == R::Misread)
            CHECK(answer.refusal.why == c.why);
        if (c.kind == R::Refused)
            CHECK(answer.refusal.refusal == c.refusal);
        // The capacity is left out of these checks on purpose of the contract: a hardware question
        // can be refused after its capacity was found, as the next test shows.
        CHECK_FALSE(answer.hardware);
        CHECK_FALSE(answer.days);
    }
}

TEST_CASE("a refused hardware keeps its capacity")
{
    CalculatorText text = openingText();
    // The stream stays valid and only the disk is unusable, so the refusal comes after the
    // capacity has been worked out.
    text.disk = "0T";
    const CalculatorAnswer answer = calculate(Question::Hardware, text);
    CHECK(answer.refusal.kind == CalculatorRefusal::Refused);
    CHECK(answer.refusal.refusal == sizing::Refusal::NoDiskSize);
    REQUIRE(answer.capacity);
    CHECK(sizing::fourDecimals(answer.capacity->terabytes) == "44.4946");
    // The conversion to a Problem has to carry both the kind and the sizing's reason across.
    const Problem problem = answer.refusal.problem();
    CHECK(problem.kind == Problem::Refused);
    CHECK(problem.refusal == sizing::Refusal::NoDiskSize);
}
