/*
 * Answers one question from the texts of the calculator's fields. calculate wraps the texts in
 * Fields and calls the helper for the question, which reads its fields one after another. The
 * first field that is missing, excluded, unreadable or refused throws a CalculatorRefusal, which
 * calculate catches and stores in the answer. The order of the reads therefore decides which
 * refusal the user sees, and the order of the assignments decides what is kept beside it.
 */
#include "calculator.h"

#include <initializer_list>

#include "presets.h"

namespace planning {

namespace {

// The fields read in the order the calculator asks for them; the first
// refusal ends the question.
class Fields {
public:
    explicit Fields(const CalculatorText &text) : text(text) {}

    // Tells only whether there is a text, not whether it can be read; an empty text counts as
    // given.
    bool given(Field field) const { return textOf(field).has_value(); }

    template <typename T> T read(Field field, Reading<T> (*reader)(std::string_view)) const
    {
        const auto &given = textOf(field);
        if (!given)
            throw CalculatorRefusal{CalculatorRefusal::Missing, field};
        const Reading<T> reading = reader(*given);
        // The second field fills the place of other, which means nothing for this kind, so that
        // why is reached by position.
        if (const auto *why = std::get_if<Misread>(&reading))
            throw CalculatorRefusal{CalculatorRefusal::Misread, field, field, *why};
        return std::get<T>(reading);
    }

    template <typename T>
    T read(Field field, Reading<T> (*reader)(std::string_view), T byDefault) const
    {
        // The default stands in for an absent text only; a text that is given but unreadable is
        // still refused.
        return given(field) ? read(field, reader) : byDefault;
    }

    // Exactly one of two ways to give an input: the first field, or the
    // others, of which the first is required. Whether it is the first.
    bool either(Field first, std::initializer_list<Field> others) const
    {
        // Clashes are looked for before gaps. A capacity given together with hours is refused as
        // Excluded, naming both, even if no rate is given.
        for (Field other : others)
            if (given(first) && given(other))
                throw CalculatorRefusal{CalculatorRefusal::Excluded, first, other};
        // Only the first of the others is asked for here; a gap among the rest shows when that
        // field is read. The list must not be empty.
        if (!given(first) && !given(*others.begin()))
            throw CalculatorRefusal{CalculatorRefusal::MissingEither, first, *others.begin()};
        return given(first);
    }

private:
    // Hours leaves the switch for the last return, so that every path returns a text.
    const std::optional<std::string_view> &textOf(Field field) const
    {
        switch (field) {
        case Field::Rate:
            return text.rate;
        case Field::Channels:
            return text.channels;
        case Field::Days:
            return text.days;
        case Field::Cbr:
            return text.cbr;
        case Field::Capacity:
            return text.capacity;
        case Field::Disk:
            return text.disk;
        case Field::Bays:
            return text.bays;
        case Field::Raid:
            return text.raid;
        case Field::Head:
            return text.head;
        case Field::Shelves:
            return text.shelves;
        case Field::Arrays:
            return text.arrays;
        case Field::Hours:
            break;
        }
        return text.hours;
    }

    // Held by reference: the texts must outlive this object, as calculate's argument does.
    const CalculatorText &text;
};

// The value of a calculation, or its refusal filed under the field it is
// about.
template <typename T> T accept(const sizing::Result<T> &result, Field field)
{
    if (!result)
        throw CalculatorRefusal{CalculatorRefusal::Refused, field, field, Misread::NotOfForm,
                                result.refusal()};
    return *result;
}

// Filled in two steps: stream sets rate and channels, streamShare the other two. It is ready for
// the arithmetic only after both.
struct Stream {
    sizing::StreamRate rate;
    std::uint64_t channels = 0, cbrPercent = 0, hours = 0;
};

Stream stream(const Fields &fields)
{
    Stream s;
    s.rate = fields.read(Field::Rate, readRate);
    s.channels = fields.read(Field::Channels, readChannels);
    return s;
}

// Kept apart from stream so that streamCapacity can read the days in between; a bad days text is
// then reported before a bad cbr or hours.
void streamShare(const Fields &fields, Stream &s)
{
    s.cbrPercent = fields.read(Field::Cbr, readCbr, preset::cbrPercent);
    s.hours = fields.read(Field::Hours, readHours, preset::hours);
}

sizing::Capacity streamCapacity(const Fields &fields)
{
    Stream s = stream(fields);
    const auto days = fields.read(Field::Days, readDays);
    streamShare(fields, s);
    // Whatever number the arithmetic refuses, the refusal is filed under Rate; the actual reason
    // is in its refusal value.
    return accept(sizing::capacity(s.rate, s.channels, days, s.cbrPercent, s.hours), Field::Rate);
}

sizing::HardwareChoice arrayChoice(const Fields &fields)
{
    sizing::HardwareChoice choice;
    choice.size = fields.read(Field::Disk, readDiskSize);
    choice.bays = fields.read(Field::Bays, readCount);
    choice.raid = fields.read(Field::Raid, readRaid);
    return choice;
}

void answerHardware(const Fields &fields, CalculatorAnswer &answer)
{
    // A capacity excludes every field of the stream, including those that have presets.
    if (fields.either(Field::Capacity,
                      {Field::Rate, Field::Channels, Field::Days, Field::Cbr, Field::Hours})) {
        answer.wholeTerabytes = fields.read(Field::Capacity, readCount);
    } else {
        // Stored before the hardware is read and sized, so that the capacity survives a refusal
        // further down.
        answer.capacity = streamCapacity(fields);
        answer.wholeTerabytes = answer.capacity->wholeTerabytes;
    }
    sizing::HardwareChoice choice = arrayChoice(fields);
    choice.head = fields.read(Field::Head, readHead, preset::headKind);
    choice.shelvesPerHead = fields.read(Field::Shelves, readCount, preset::shelvesPerHead);
    answer.hardware = accept(sizing::hardware(answer.wholeTerabytes, choice), Field::Disk);
    // Without a result usableTerabytes keeps its initial 0.
    if (const auto usable = sizing::usableTerabytes(choice.size, *answer.hardware))
        answer.usableTerabytes = *usable;
}

// The stream is needed with either kind of budget, so it is read before the choice between them.
// The budget is a capacity or a number of arrays with their disks; a days text given along is not
// looked at.
void answerRetention(const Fields &fields, CalculatorAnswer &answer)
{
    Stream s = stream(fields);
    streamShare(fields, s);
    sizing::Budget budget;
    if (fields.either(Field::Capacity, {Field::Arrays, Field::Disk, Field::Bays, Field::Raid})) {
        budget.count = fields.read(Field::Capacity, readCount);
    } else {
        const auto choice = arrayChoice(fields);
        const auto arrays = fields.read(Field::Arrays, readCount);
        budget = accept(sizing::arraysBudget(choice.size, choice.bays, choice.raid, arrays),
                        Field::Arrays);
    }
    answer.days = accept(sizing::retentionDays(s.rate, s.channels, s.cbrPercent, budget, s.hours),
                         Field::Rate);
}

} // namespace

// Missing, MissingEither and Excluded all become a misread of field, and other is lost, so a front
// end that wants to name both fields has to use the refusal itself. Inside this struct Misread is
// the kind, hence the qualified name for the reason.
Problem CalculatorRefusal::problem() const
{
    if (kind == None)
        return {};
    if (kind == Refused)
        return {Problem::Refused, field, planning::Misread::NotOfForm, refusal};
    // A field missing, or given twice over, is a text that is not a value.
    return {Problem::Misread, field, kind == Misread ? why : planning::Misread::NotOfForm};
}

// cbr, hours, head and shelves stay absent and so take their presets when calculate reads them.
CalculatorText openingText()
{
    CalculatorText text;
    text.rate = preset::rate;
    text.channels = preset::channelsText;
    text.days = preset::daysText;
    text.disk = preset::disk;
    text.bays = preset::baysText;
    text.raid = preset::raid;
    return text;
}

CalculatorAnswer calculate(Question question, const CalculatorText &text)
{
    const Fields fields(text);
    CalculatorAnswer answer;
    // Only a CalculatorRefusal becomes part of the answer; any other exception passes on to the
    // caller.
    try {
        switch (question) {
        case Question::Capacity:
            answer.capacity = streamCapacity(fields);
            answer.wholeTerabytes = answer.capacity->wholeTerabytes;
            break;
        case Question::Hardware:
            answerHardware(fields, answer);
            break;
        case Question::Retention:
            answerRetention(fields, answer);
            break;
        }
    } catch (const CalculatorRefusal &refusal) {
        // What was computed before the refusal stays: a capacity whose
        // hardware is refused is still shown.
        answer.refusal = refusal;
    }
    return answer;
}

} // namespace planning
