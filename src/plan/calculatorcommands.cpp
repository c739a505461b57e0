// storage-plan capacity, hardware and retention: the calculator's operation
// over the options, its answer as lines for people or as one JSON object.
#include <QList>

#include <list>
#include <optional>

#include "calculator.h"
#include "messages.h"
#include "options.h"
#include "output.h"

namespace plan {

using namespace planning;

namespace {

// One number of an answer: its JSON key, its line for people, and its exact
// digits as the window shows them.
struct Number {
    const char *key;
    const char *line; // translatable, %1 is the number
    // Kept as text, so that both forms of the answer print the same digits with no rounding
    // through a floating-point value.
    QString digits;
};

QString countText(std::uint64_t n) { return QString::number(n); }

// The answer as lines for people, or as one JSON object.
void printAnswer(const QList<Number> &numbers, bool json, QTextStream &out)
{
    if (!json) {
        for (const Number &n : numbers)
            out << tr(n.line).arg(n.digits) << '\n';
        return;
    }
    QList<JsonMember> members;
    for (const Number &n : numbers) {
        // The dot alone decides the JSON type: "12.3400" goes out as a decimal by its text, while
        // "13" is a count. For a decimal toULongLong() gives 0, so the text must be passed as
        // well.
        const bool decimal = n.digits.contains(QLatin1Char('.'));
        members.append({n.key,
                        decimal ? JsonMember::Decimal : JsonMember::Count,
                        n.digits.toULongLong(),
                        n.digits.toLatin1(),
                        {}});
    }
    out << QString::fromStdString(exactJson(members)) << '\n';
}

QList<Number> capacityNumbers(const CalculatorAnswer &answer)
{
    QList<Number> numbers;
    // An answer may hold only whole terabytes; the exact line is then left out and the rounded one
    // still printed.
    if (answer.capacity)
        numbers.append({resultName(Result::CapacityTB),
                        QT_TRANSLATE_NOOP("storage-plan", "net capacity: %1 TB"),
                        QString::fromStdString(sizing::fourDecimals(answer.capacity->terabytes))});
    numbers.append({resultName(Result::CapacityWhole),
                    QT_TRANSLATE_NOOP("storage-plan", "rounded up: %1 TB"),
                    countText(answer.wholeTerabytes)});
    return numbers;
}

QList<Number> hardwareNumbers(const sizing::Hardware &hardware)
{
    QList<Number> numbers{{resultName(Result::Disks),
                           QT_TRANSLATE_NOOP("storage-plan", "disks: %1"),
                           countText(hardware.disks)}};
    // For a storage server the count of servers is printed as arrays, and the function returns
    // before the heads and shelves, which belong to the other kind of head.
    if (hardware.head == sizing::Head::StorageServer) {
        numbers.append({resultName(Result::Arrays), QT_TRANSLATE_NOOP("storage-plan", "arrays: %1"),
                        countText(hardware.servers)});
        return numbers;
    }
    numbers.append({resultName(Result::Heads),
                    QT_TRANSLATE_NOOP("storage-plan", "IP SAN heads: %1"),
                    countText(hardware.heads)});
    numbers.append({resultName(Result::Shelves),
                    QT_TRANSLATE_NOOP("storage-plan", "expansion shelves: %1"),
                    countText(hardware.shelves)});
    return numbers;
}

// The options' texts as the operation reads them; held here, as the
// operation's texts only look at them.
class OptionTexts {
public:
    // Fills one optional view for each option given. A member left empty means the option was
    // absent, which differs from an option given with an empty value.
    explicit OptionTexts(const QCommandLineParser &parser) : parser(parser)
    {
        const std::pair<std::optional<std::string_view> CalculatorText::*, Field> fields[] = {
            {&CalculatorText::rate, Field::Rate},
            {&CalculatorText::channels, Field::Channels},
            {&CalculatorText::days, Field::Days},
            {&CalculatorText::cbr, Field::Cbr},
            {&CalculatorText::hours, Field::Hours},
            {&CalculatorText::capacity, Field::Capacity},
            {&CalculatorText::disk, Field::Disk},
            {&CalculatorText::bays, Field::Bays},
            {&CalculatorText::raid, Field::Raid},
            {&CalculatorText::head, Field::Head},
            {&CalculatorText::shelves, Field::Shelves},
            {&CalculatorText::arrays, Field::Arrays},
        };
        for (const auto &[member, field] : fields) {
            const QString name = QLatin1String(fieldName(field));
            // optionNames() lists just the options found in the arguments. Asking first also
            // avoids calling value() for an option this subcommand never declared, which makes Qt
            // print a warning.
            if (!parser.optionNames().contains(name)) // not given, or not this command's
                continue;
            // The view set next points into these bytes. A std::list keeps its elements in place
            // as it grows, so the earlier views stay good while this object lives.
            const QByteArray &bytes = held.emplace_back(parser.value(name).toUtf8());
            text.*member = std::string_view(bytes.constData(), std::size_t(bytes.size()));
        }
    }

    // The answer, or the failure that says why there is none.
    CalculatorAnswer answer(Question question) const
    {
        CalculatorAnswer answer = calculate(question, text);
        const CalculatorRefusal &refusal = answer.refusal;
        const auto option = [](Field field) { return nameOf(field, Naming::Option); };
        // The kinds about missing or excluding options end as usage errors. Refused leaves the
        // switch for the throw below it.
        switch (refusal.kind) {
        case CalculatorRefusal::None:
            return answer;
        case CalculatorRefusal::Missing:
            throw Failure{Usage, tr("missing option %1").arg(option(refusal.field))};
        case CalculatorRefusal::MissingEither:
            throw Failure{
                Usage,
                tr("missing option %1 or %2").arg(option(refusal.field), option(refusal.other))};
        case CalculatorRefusal::Excluded:
            throw Failure{Usage, tr("%1 and %2 exclude each other")
                                     .arg(option(refusal.field), option(refusal.other))};
        case CalculatorRefusal::Misread:
            // A text that isn't of the option's form is a mistake in the command line; another
            // misreading has the right form, but its value is refused.
            throw Failure{
                refusal.why == Misread::NotOfForm ? Usage : Refused,
                misreadMessage(refusal.field, given(refusal.field), refusal.why, Naming::Option)};
        case CalculatorRefusal::Refused:
            break;
        }
        // The message can quote an input as the user typed it, through the callback.
        throw Failure{Refused, refusalMessage(refusal.refusal, Naming::Option,
                                              [this](Field field) { return given(field); })};
    }

private:
    // Read from the parser again for messages, as a QString, instead of converting the view back.
    QString given(Field field) const { return parser.value(QLatin1String(fieldName(field))); }

    const QCommandLineParser &parser;
    // Owns the UTF-8 bytes that the views in `text` look at, so it must live as long as they are
    // used.
    std::list<QByteArray> held;
    CalculatorText text;
};

// A subcommand that answers with numbers: as lines for people, or --json.
template <QList<Number> (*numbers)(const CalculatorAnswer &)>
Status answer(const Call &call, Question question)
{
    // The calculator takes its inputs from options alone, so a word left after the subcommand's
    // name is an error.
    if (!call.rest.isEmpty())
        throw Failure{Usage, tr("unexpected argument '%1'").arg(call.rest.first())};
    // The temporary OptionTexts lives until the end of this statement, which covers both the
    // calculation and the making of the numbers. A failure is thrown before printAnswer() starts,
    // so no part of an answer is printed.
    printAnswer(numbers(OptionTexts(call.parser).answer(question)),
                call.parser.isSet(QStringLiteral("json")), call.out);
    return Answered;
}

QList<Number> hardwareAnswer(const CalculatorAnswer &answer)
{
    // Counts on an answer to Question::Hardware that was not refused holding its hardware; there
    // is no fallback here.
    return capacityNumbers(answer) + hardwareNumbers(*answer.hardware);
}

QList<Number> retentionAnswer(const CalculatorAnswer &answer)
{
    // The JSON key is the name of the days option, as days are an input elsewhere and the result
    // here. The answer must hold days.
    return {{fieldName(Field::Days), QT_TRANSLATE_NOOP("storage-plan", "days: %1"),
             countText(*answer.days)}};
}

} // namespace

// Each template argument must fit its question: hardwareAnswer dereferences the hardware and
// retentionAnswer the days, which an answer to another question need not hold.
Status runCapacity(const Call &call) { return answer<capacityNumbers>(call, Question::Capacity); }
Status runHardware(const Call &call) { return answer<hardwareAnswer>(call, Question::Hardware); }
Status runRetention(const Call &call) { return answer<retentionAnswer>(call, Question::Retention); }

} // namespace plan
