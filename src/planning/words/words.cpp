/*
 * Builds the program's messages as trees of Words and leaves the language to the end. A node is a
 * literal, a template with numbered arguments or a join of parts; functions for refusals, notes
 * and problems nest one another's trees as arguments. fill walks a tree with a Translate callback
 * to get the text, and eachTemplate walks it to report what a catalogue has to hold. An empty
 * literal or an empty join means that there is nothing to say, which rowWords relies on to drop a
 * reason. No state is kept between calls.
 */
#include "words.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "planmodel.h"
#include "plansheets.h"

namespace planning {

const char *const planContext = "storage-plan";
const char *const columnContext = "planning::Column";

Words literal(std::string text) { return {Words::Literal, nullptr, std::move(text), {}}; }

// Plain digits without grouping, whatever the language.
Words number(std::uint64_t value) { return literal(std::to_string(value)); }

namespace {

// A source text of storage-plan's catalogue and its arguments.
Words tr(const char *text, std::vector<Words> args = {})
{
    return {Words::Template, planContext, text, std::move(args)};
}

// A template that no catalogue translates.
Words untranslated(const char *text, std::vector<Words> args)
{
    return {Words::Template, nullptr, text, std::move(args)};
}

// The separator is stored as the node's text with a context, so a language may use another one.
Words joined(std::vector<Words> parts, const char *separator = "; ")
{
    return {Words::Joined, planContext, separator, std::move(parts)};
}

} // namespace

// Works from the outside in: the node's own text is translated first, then its placeholders are
// replaced by the filled arguments. Text that comes from an argument is not scanned again, so a
// file's cell holding %1 is shown as %1.
std::string fill(const Words &words, const Translate &translate)
{
    const auto source = [&]() -> std::string {
        // Without a translator or a context the source text serves, and likewise below when the
        // catalogue answers with an empty text. A missing translation thus shows the source, not a
        // gap.
        if (!translate || !words.context)
            return words.text;
        std::string translated = translate(words.context, words.text);
        return translated.empty() ? words.text : translated;
    };
    switch (words.kind) {
    case Words::Literal:
        return words.text;
    case Words::Joined: {
        const std::string separator = source();
        std::string out;
        // The separator goes before each part but the first. Empty parts are not left out here:
        // two of them would still give a separator, so callers drop them beforehand.
        for (std::size_t i = 0; i < words.args.size(); ++i)
            out += (i == 0 ? std::string() : separator) + fill(words.args[i], translate);
        return out;
    }
    case Words::Template:
        break;
    }
    const std::string text = source();
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // %L1 is read like %1: the L is stepped over and has no effect on how the argument is
        // written.
        std::size_t digits = at + 1;
        if (text[at] == '%' && digits < text.size() && text[digits] == 'L')
            ++digits;
        std::size_t end = digits;
        // Takes up to two digits, so %12 is argument 12 and never argument 1 followed by a 2. A
        // template must not put a digit straight after a one-digit placeholder.
        while (end < text.size() && end < digits + 2 && text[end] >= '0' && text[end] <= '9')
            ++end;
        // 0 stands for no number. Two digits at most keep stoul within range.
        const std::size_t index = end > digits ? std::stoul(text.substr(digits, end - digits)) : 0;
        // What is no placeholder is copied one character at a time: the percent sign in "10 %
        // headroom" or at the end of "110%" stays, and so does a number with no argument, such as
        // %3 with two given.
        if (text[at] != '%' || index == 0 || index > words.args.size()) {
            out += text[at];
            continue;
        }
        out += fill(words.args[index - 1], translate);
        // Leaves at on the last digit, as the loop's own step moves past it.
        at = end - 1;
    }
    return out;
}

void eachTemplate(const Words &words,
                  const std::function<void(const char *context, const std::string &text)> &visit)
{
    // Reports the node before its arguments, separators of joins included. Literals and templates
    // without a context are passed over, but their arguments are still walked, since a layout such
    // as %1–%2 may hold texts to translate.
    if (words.kind != Words::Literal && words.context)
        visit(words.context, words.text);
    for (const Words &arg : words.args)
        eachTemplate(arg, visit);
}

namespace {

// What each field accepts, for the message about a value of another form.
Words accepted(Field field)
{
    switch (field) {
    case Field::Rate:
        return tr("a stream rate: 512K, 1.5M, a number of Mbit/s such as 4M or 2.5M, "
                  "or a whole number of Kbit/s such as 300K");
    case Field::Disk:
        return tr("a disk size in TB such as 2T or 2.4T, or in GB such as 4000G");
    case Field::Raid:
        return tr("a RAID level: raid0, raid10, raid5, raid6 or raid6+1 "
                  "(raid1, raid3 and raid5+1 are taken as raid10, raid5 and raid6)");
    case Field::Head:
        return tr("a kind of head: server (单机头) or ipsan (带扩展机头)");
    case Field::Cbr:
        return tr("a whole percentage such as 110 or 110%");
    case Field::Hours:
        return tr("whole hours from 1 to 24");
    // The remaining fields are counts and share the text below. A new field of another form needs
    // a case of its own, or its message will ask for a whole number.
    default:
        break;
    }
    return tr("a whole number such as 1200 or 1,200");
}

Words columnList() { return literal(acceptedColumns()); }

Words letters(std::size_t column) { return literal(columnLetters(column)); }

// Rows of a sheet as a workbook names them: 一号楼!12, 'Sheet 1'!12.
Words inSheet(std::string_view sheet, Words rows)
{
    std::string name(sheet);
    // A space, an exclamation mark or an apostrophe in the name calls for quotes, and an
    // apostrophe inside is doubled: Bob's becomes 'Bob''s'!12. Other names stay bare.
    if (name.find_first_of(" !'") != std::string::npos) {
        std::string quoted = "'";
        for (const char c : name)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        name = quoted + "'";
    }
    return untranslated("%1!%2", {literal(name), std::move(rows)});
}

Words range(std::uint64_t first, std::uint64_t last)
{
    return untranslated("%1–%2", {number(first), number(last)});
}

// A code point of UTF-8 text at at, and where the next begins.
char32_t codePoint(const std::string &text, std::size_t &at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int more = lead < 0x80 ? 0 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
    // The shift leaves the lead byte's payload: for E3 80 80, more is 2, the mask 0x0F gives 3,
    // and the two further bytes make it 0x3000, the ideographic space.
    char32_t c = more == 0 ? lead : lead & (0x3f >> more);
    for (int i = 1; i <= more && at + i < text.size(); ++i)
        c = c << 6 | (byte(at + i) & 0x3f);
    at += std::size_t(more) + 1;
    return c;
}

// White space as Unicode has it: separators, and the controls that break lines.
bool blank(char32_t c)
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

// A header as one line: line breaks and runs of white space as one space.
std::string oneLine(const std::string &header)
{
    std::string out;
    bool space = false;
    for (std::size_t at = 0; at < header.size();) {
        const std::size_t start = at;
        // A blank is only remembered, and not even that before the first visible character. It is
        // written when more text follows, so blanks at both ends vanish: "Rate\r\n (Mbps) "
        // becomes "Rate (Mbps)".
        if (blank(codePoint(header, at))) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ', space = false;
        // Copies the original bytes instead of encoding the code point again, so text that is not
        // valid UTF-8 comes through unchanged. append stops at the end if start to at reaches past
        // it.
        out.append(header, start, at - start);
    }
    return out;
}

// An option's argument as the shell takes it: in single quotes, each quote
// in it closed, escaped and opened again.
std::string shellQuoted(const std::string &argument)
{
    // it's becomes 'it'\''s'. Inside single quotes a POSIX shell expands nothing, so a header with
    // $ or spaces can be pasted as it is shown.
    std::string quoted = "'";
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

Words fieldWords(Field field, Naming naming)
{
    // An option is typed as it stands, so it is a literal and stays the same in every language; a
    // column's name goes through the catalogue under columnContext.
    if (naming == Naming::Option)
        return literal(std::string("--") + fieldName(field));
    return {Words::Template, columnContext, fieldName(field), {}};
}

Words lineWords(std::string_view sheet, std::uint64_t line)
{
    return sheet.empty() ? tr("line %1", {number(line)}) : inSheet(sheet, number(line));
}

Words linesWords(std::string_view sheet, std::uint64_t first, std::uint64_t last)
{
    // A range of one row is worded as a single line, so callers may pass first and last without
    // comparing them.
    if (first == last)
        return lineWords(sheet, first);
    return sheet.empty() ? tr("lines %1–%2", {number(first), number(last)})
                         : inSheet(sheet, range(first, last));
}

namespace {

// Whether two headers are one, letters compared without their case.
bool sameName(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    // Compares byte by byte. The cast is needed because std::tolower is undefined for negative
    // values, which the bytes of Chinese text are where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

Words fieldInCellWords(Field field, const std::string &header, bool workbook, std::uint64_t line,
                       std::size_t column, std::string_view sheet, const Translate &translate)
{
    const Words own = fieldWords(field, Naming::Column);
    // column counts from 0: a text file's message adds 1 to it, while a workbook's turns it into
    // letters followed by the row.
    Words cell = workbook ? literal(columnLetters(column) + std::to_string(line))
                          : tr("line %1, column %2", {number(line), number(column + 1)});
    if (!sheet.empty())
        cell = inSheet(sheet, cell);
    // The header is compared with the field's name in the reader's language, which is why
    // translate is needed while the message is still being built. If they agree, the header is not
    // repeated: Rate (B3), against Rate (Mbps column, B3) for a header worded differently. The
    // tree returned fits that language alone.
    if (sameName(header, fill(own, translate)))
        return tr("%1 (%2)", {own, cell});
    return tr("%1 (%2, %3)", {own, literal(header), cell});
}

Words misreadWords(Field field, const std::string &text, Misread why, Naming naming,
                   const FieldWords &names)
{
    // names, when given, takes the place of the plain name, for instance to add the cell; naming
    // then decides only which hints about empty cells apply.
    const Words name = names ? names(field) : fieldWords(field, naming);
    // A cell left empty, as the lower rows of a merged cell arrive.
    if (why == Misread::NotOfForm && oneLine(text).empty())
        return tr("%1: empty; expected %2", {name, accepted(field)});
    // Name and text become one argument, so that the templates below begin with %1 whatever the
    // field is called. The given text goes in unchanged, as the user has to find it again.
    const Words given = untranslated("%1 '%2'", {name, literal(text)});
    switch (why) {
    case Misread::TooLarge:
        return tr("%1: too large; the largest number is %2",
                  {given, number(std::numeric_limits<std::uint64_t>::max())});
    case Misread::BelowStream:
        return tr("%1: below 100; the CBR redundancy is the share of the stream that is stored, "
                  "in percent: 100 stores the stream as it is, 110 adds 10 % headroom",
                  {given});
    case Misread::NotWholeKbps:
        // The neighbours come from the same text that was misread. If there are none, the break
        // leads on to the general message, which suggests no number.
        if (const auto around = kbpsAround(text))
            return tr("%1: not a whole number of Kbit/s; did you mean %2K or %3K?",
                      {given, number(around->first), number(around->second)});
        break;
    case Misread::NotOfForm:
        break;
    }
    // A file's optional cell: what leaving it empty would mean.
    if (naming == Naming::Column && field == Field::Cbr)
        return tr("%1: not accepted; expected %2, or an empty cell for 100 (no redundancy)",
                  {given, accepted(field)});
    // As with the redundancy above, the hint is for file columns alone: an option has no empty
    // cell to leave.
    if (naming == Naming::Column && field == Field::Hours)
        return tr("%1: not accepted; expected %2, or an empty cell for 24 hours",
                  {given, accepted(field)});
    return tr("%1: not accepted; expected %2", {given, accepted(field)});
}

std::vector<Field> refusedFields(sizing::Refusal reason)
{
    using sizing::Refusal;
    // The order is that of the placeholders in refusalWords: for bays that do not fit, the bays
    // fill %1 and the RAID level %2. An empty list means that no single input is to blame.
    switch (reason) {
    case Refusal::NoChannels:
        return {Field::Channels};
    case Refusal::NoDays:
        return {Field::Days};
    case Refusal::NoCbr:
        return {Field::Cbr};
    case Refusal::NoRate:
        return {Field::Rate};
    case Refusal::NoDiskSize:
        return {Field::Disk};
    case Refusal::NoShelves:
        return {Field::Shelves};
    case Refusal::NoBays:
        return {Field::Bays};
    case Refusal::NoArrays:
        return {Field::Arrays};
    case Refusal::BaysDoNotFitRaid:
    case Refusal::GroupsDoNotFit:
        return {Field::Bays, Field::Raid};
    case Refusal::TooLarge:
        break;
    }
    return {};
}

Words refusalWords(sizing::Refusal reason, Naming naming, const ValueOf &valueOf,
                   const FieldWords &names)
{
    using sizing::Refusal;
    // One argument per refused field, such as "--bays 2" or the column's name with its value. The
    // templates below must use as many placeholders as refusedFields gives fields: fill drops a
    // surplus argument silently and leaves a surplus placeholder in the text.
    std::vector<Words> given;
    for (const Field field : refusedFields(reason))
        given.push_back(untranslated(
            "%1 %2", {names ? names(field) : fieldWords(field, naming), literal(valueOf(field))}));
    switch (reason) {
    case Refusal::NoChannels:
        return tr("%1: the number of channels must be greater than 0", given);
    case Refusal::NoDays:
        return tr("%1: the days to keep must be greater than 0", given);
    case Refusal::NoCbr:
        return tr("%1: the CBR redundancy must be greater than 0", given);
    case Refusal::NoRate:
        return tr("%1: the stream rate must be greater than 0", given);
    case Refusal::NoDiskSize:
        return tr("%1: the disk size must be greater than 0", given);
    case Refusal::NoShelves:
        return tr("%1: the shelves per IP SAN head must be greater than 0", given);
    case Refusal::NoBays:
        return tr("%1: the bays of one array must be greater than 0", given);
    case Refusal::NoArrays:
        return tr("%1: the number of arrays must be greater than 0", given);
    case Refusal::BaysDoNotFitRaid:
        return tr("%1, %2: the bays do not fit the RAID level; no data disk is left", given);
    case Refusal::GroupsDoNotFit:
        return tr("%1, %2: the bays do not split into equal RAID groups of at least 3 disks "
                  "(RAID50) or 4 (RAID60)",
                  given);
    case Refusal::TooLarge:
        break;
    }
    // Names no field, since the size comes from the numbers taken together.
    return tr("the numbers are too large to compute");
}

Words sitesRefusedWords(std::uint64_t count)
{
    // The singular is a text of its own, so a catalogue can translate it without a number. A count
    // of 0 takes the other form.
    return count == 1 ? tr("1 site refused") : tr("%1 sites refused", {number(count)});
}

Words totalTooLargeWords() { return tr("the total capacity is too large to compute"); }

Words problemWords(const Problem &problem, Naming naming, const ValueOf &valueOf,
                   const FieldWords &names)
{
    // valueOf is called just for a misread or refused value; the other kinds speak of how inputs
    // go together and need no value. Misread and Refused hand the wording on, so options and
    // columns are told in the same terms.
    switch (problem.kind) {
    case Problem::None:
        break;
    case Problem::Misread:
        return misreadWords(problem.field, valueOf(problem.field), problem.why, naming, names);
    case Problem::Refused:
        return refusalWords(problem.refusal, naming, valueOf, names);
    case Problem::HardwarePartial:
        return tr("disk, bays and raid come together; give all three or none");
    case Problem::HeadWithoutArray:
        return tr("head and shelves need disk, bays and raid");
    case Problem::GroupRefused:
        return tr("a camera group of the site is refused");
    case Problem::TotalTooLarge:
        return totalTooLargeWords();
    case Problem::Held:
        return tr("refused as the file gives the row; edit the row to plan it");
    }
    // No problem gives the empty literal, which callers can test for and leave out.
    return literal({});
}

Words channelsMergedWords(std::uint64_t first, std::uint64_t last, std::string_view sheet)
{
    // With a sheet the rows are given as Plan!4–6, without one as the translated "rows 4–6".
    Words rows = sheet.empty() ? tr("rows %1–%2", {number(first), number(last)})
                               : inSheet(sheet, range(first, last));
    // %1 appears twice, so the column's name is given once and repeated by fill.
    return tr("%1 merged over %2: write the %1 of each row",
              {fieldWords(Field::Channels, Naming::Column), std::move(rows)});
}

Words hiddenRowsWords(const ReadingPlan::RowNote &note)
{
    Words lines = linesWords(note.sheet, note.line, note.lastLine);
    // Rows already left out need no advice. For planned ones the option is named, with one text
    // for a single row and one for several, as "it" and "them" translate differently.
    if (note.why == ReadingPlan::RowNote::HiddenSkipped)
        return tr("%1: hidden in the sheet, skipped", {lines});
    if (note.lastLine == note.line)
        return tr("%1: hidden in the sheet, planned; --skip-hidden leaves it out", {lines});
    return tr("%1: hidden in the sheet, planned; --skip-hidden leaves them out", {lines});
}

Words siteSpellingWords(const ReadingPlan::RowNote &note)
{
    // One line and several lines have separate texts, so the placeholders shift by one between
    // them: the spelling is %2 here and %3 below.
    if (note.lastLine == note.line)
        return tr(
            "line %1: site '%2' is the site '%3' of line %4 written another way; planned "
            "as one site",
            {number(note.line), literal(note.text), literal(note.other), number(note.otherLine)});
    return tr("lines %1–%2: site '%3' is the site '%4' of line %5 written another way; planned "
              "as one site",
              {number(note.line), number(note.lastLine), literal(note.text), literal(note.other),
               number(note.otherLine)});
}

Words mergedWords(const XlsxMerge &range, std::string_view sheet)
{
    const auto cell = [](std::uint32_t column, std::uint32_t row) {
        return columnLetters(column) + std::to_string(row);
    };
    // A merged range is read by its top left cell: columns B to D over rows 2 to 5 give B2:D5,
    // each cell read as B2. The sheet is put before the range and not repeated before the cell.
    const std::string first = cell(range.firstColumn, range.firstRow);
    const std::string cells = first + ':' + cell(range.lastColumn, range.lastRow);
    return tr("%1: merged, each cell read as %2",
              {sheet.empty() ? literal(cells) : inSheet(sheet, literal(cells)), literal(first)});
}

Words xlsxWords(const XlsxRefusal &refusal)
{
    using Code = XlsxRefusal::Code;
    const Words part = literal(refusal.part);
    // The detail is a template too, so it is translated by itself and then set into the sentence
    // around it. part is held by reference, which is enough as the lambda does not outlive this
    // call.
    const auto damaged = [&part](const char *what) {
        return tr("the workbook is damaged: %1 in %2", {tr(what), part});
    };
    switch (refusal.code) {
    // Falls to the last line, which also serves as the answer for a code that the switch does not
    // know.
    case Code::NotWorkbook:
        break;
    case Code::OpenDocument:
        return tr("an OpenDocument spreadsheet (.ods) is not read here; save it as an Excel "
                  "workbook (.xlsx)");
    case Code::BinaryWorkbook:
        return tr("an Excel binary workbook (.xlsb) is not read here; save it as an Excel "
                  "workbook (.xlsx)");
    case Code::CompoundFile:
        return tr("an Excel 97-2003 or WPS workbook (.xls, .et) is not read here; save it as an "
                  "Excel workbook (.xlsx)");
    case Code::Encrypted:
        return tr("the workbook is saved with a password; save it without one and try again");
    case Code::PartUnreadable:
        return tr("the workbook is damaged: its part %1 cannot be read", {part});
    case Code::TooLarge:
        // The limit is in bytes, and shifting by 20 gives MiB: 268435456 becomes 256. Other codes
        // below use the same member for a count of rows, characters, ranges or styles and print it
        // unshifted, so a new code must know which it is.
        return tr("the workbook inflates to more than %1 MiB; the largest is %1 MiB",
                  {number(refusal.limit >> 20)});
    case Code::NoWorksheet:
        return tr("the workbook holds no worksheet");
    case Code::NoSuchSheet: {
        // The sheets' names are listed in the order given, parted by commas and left unquoted, so
        // that the user can pick one that exists.
        std::string names;
        for (const std::string &name : refusal.sheets)
            names += (names.empty() ? "" : ", ") + name;
        return tr("the workbook has no sheet '%1'; its sheets are %2",
                  {literal(refusal.sheet), literal(names)});
    }
    case Code::TagTooLong:
        return damaged("a tag longer than 1 MiB");
    case Code::Misplaced:
        return damaged("a row, cell or value where a sheet cannot have one");
    case Code::RowNotNumber:
        return damaged("a row number that is no number");
    case Code::RowOutOfOrder:
        return damaged("a row number that is 0 or out of order");
    case Code::CellNotA1:
        return damaged("a cell reference not written as A1");
    case Code::CellOutOfRange:
        return damaged("a cell reference out of range");
    case Code::CellOutOfOrder:
        return damaged("a cell out of order");
    case Code::NoSharedString:
        return damaged("a shared string that is not there");
    case Code::TooManyRows:
        return tr("the sheet holds more than %1 rows", {number(refusal.limit)});
    case Code::SharedTextTooLong:
        return tr("the workbook holds a text of more than %1 characters, the most a "
                  "spreadsheet cell holds",
                  {number(refusal.limit)});
    case Code::CellTooLong:
        return tr("%1: a cell holds more than %2 characters, the most a spreadsheet cell holds",
                  {lineWords(refusal.sheet, refusal.row), number(refusal.limit)});
    case Code::RowTooLong:
        return tr("%1 holds more than %2 MiB of text",
                  {lineWords(refusal.sheet, refusal.row), number(refusal.limit >> 20)});
    case Code::TooManyMerges:
        return tr("the sheet merges more than %1 ranges of cells", {number(refusal.limit)});
    case Code::TooManyStyles:
        return tr("the workbook is damaged: it has more than %1 cell styles or number formats, "
                  "the most Excel keeps",
                  {number(refusal.limit)});
    }
    return tr("not an Excel workbook (.xlsx)");
}

Words shownForFormatWords(const ShownForFormat &shown)
{
    // Nothing was changed, so there is nothing to say.
    if (shown.cells == 0)
        return literal({});
    Words where = tr("row %1, column '%2'", {number(shown.row), literal(shown.column)});
    const Words bytes = number(writtenFormatBytes());
    // cells includes the one that where names, so 3 cells read as that cell "and 2 more cells".
    // The texts number their arguments differently: the bytes are %3 here and %2 for a single
    // cell.
    return shown.cells > 1 ? tr("%1 and %2 more cells: carried numbers written as the text "
                                "they show, as their number format is longer than the %3 "
                                "bytes a workbook written keeps",
                                {where, number(shown.cells - 1), bytes})
                           : tr("%1: a carried number written as the text it shows, as its "
                                "number format is longer than the %2 bytes a workbook "
                                "written keeps",
                                {where, bytes});
}

Words xlsxWriteWords(const XlsxWriteRefusal &refusal, const std::string &target)
{
    switch (refusal.code) {
    case XlsxWriteRefusal::TextTooLong:
        // Row 0 means that the text's place is not known, so the message leaves the place out
        // instead of pointing at a row that does not exist.
        if (refusal.row > 0)
            return tr("row %1, column '%2': a text holds more than %3 characters, the most a "
                      "spreadsheet cell holds",
                      {number(refusal.row), literal(refusal.column), number(cellCharacterLimit)});
        return tr("a text holds more than %1 characters, the most a spreadsheet cell holds",
                  {number(cellCharacterLimit)});
    case XlsxWriteRefusal::TooManyRows:
        // A default XlsxLimits gives the number, so the message follows the limit when it changes.
        return tr("a sheet holds at most %1 rows", {number(XlsxLimits().rows)});
    case XlsxWriteRefusal::CannotCreate:
        return tr("cannot write %1", {literal(target)});
    case XlsxWriteRefusal::CannotWrite:
        // A system error number is turned into the system's own text, and 0 means that the reason
        // holds the explanation. The result becomes a std::string at once, which matters because
        // strerror may reuse its buffer.
        return tr("cannot write %1: %2",
                  {literal(target), literal(refusal.systemError ? std::strerror(refusal.systemError)
                                                                : refusal.reason)});
    case XlsxWriteRefusal::TooManyGroups:
        return tr("a workbook holds at most %1 camera groups", {number(sheetGroups)});
    case XlsxWriteRefusal::InvalidText:
        return tr("row %1, column '%2': a text that is not valid UTF-8",
                  {number(refusal.row), literal(refusal.column)});
    case XlsxWriteRefusal::NotReadBack:
        return tr("%1 was not written: its part %2 does not read back",
                  {literal(target), literal(refusal.reason)});
    case XlsxWriteRefusal::NotUtf8:
        // No default here: a value outside the three leaves the inner switch, and the break after
        // it leads to the plain reason.
        switch (refusal.projectText) {
        case ProjectText::Name:
            return tr("the project's name is not valid UTF-8 text");
        case ProjectText::Customer:
            return tr("the project's customer is not valid UTF-8 text");
        case ProjectText::Designer:
            return tr("the project's designer is not valid UTF-8 text");
        }
        break;
    case XlsxWriteRefusal::Library:
        break;
    }
    // What the library reported, shown as it is and not translated.
    return literal(refusal.reason);
}

// Takes no file name and gives no row or column, unlike xlsxWriteWords. For failures of the file
// or the library it returns an empty literal, so the caller has to be ready for no text at all.
Words savingWords(const XlsxWriteRefusal &refusal)
{
    switch (refusal.code) {
    case XlsxWriteRefusal::TextTooLong:
        return tr("a text holds more than %1 characters, the most a spreadsheet cell holds",
                  {number(cellCharacterLimit)});
    case XlsxWriteRefusal::TooManyRows:
        return tr("a sheet holds at most %1 rows", {number(XlsxLimits().rows)});
    case XlsxWriteRefusal::TooManyGroups:
        return tr("a workbook holds at most %1 camera groups", {number(sheetGroups)});
    case XlsxWriteRefusal::InvalidText:
        return tr("a text that is not valid UTF-8");
    case XlsxWriteRefusal::NotReadBack:
        return tr("the workbook written does not read back");
    case XlsxWriteRefusal::NotUtf8:
        return tr("a project text is not valid UTF-8");
    case XlsxWriteRefusal::CannotCreate:
    case XlsxWriteRefusal::CannotWrite:
    case XlsxWriteRefusal::Library:
        break;
    }
    return literal({});
}

Words encodingReasonWords(std::optional<EncodingReason> reason)
{
    // No reason means that the user named the encoding, so nothing had to be found out. The text
    // matches the one TextDecoder gives for a forced encoding.
    if (!reason)
        return tr("named with --encoding");
    switch (*reason) {
    // Handled by the last line, so that the function has an answer even for a value outside the
    // enumeration.
    case EncodingReason::ByteOrderMark:
        break;
    case EncodingReason::ValidUtf8:
        return tr("its first 64 KiB are valid UTF-8");
    case EncodingReason::NotValidUtf8:
        return tr("its first 64 KiB are not valid UTF-8");
    case EncodingReason::HeaderAsUtf8:
        return tr("its first 64 KiB are valid GB18030 too, but its header names more known "
                  "columns as UTF-8");
    case EncodingReason::HeaderAsGb18030:
        return tr("its first 64 KiB are valid UTF-8 too, but its header names more known "
                  "columns as GB18030");
    case EncodingReason::ForeignLetters:
        return tr("its first 64 KiB are valid UTF-8 too, but as UTF-8 they hold letters a plan "
                  "does not use (Cyrillic, Greek, Arabic, ...) where GB18030 reads Chinese");
    case EncodingReason::ChineseAsUtf8:
        return tr("its first 64 KiB are valid GB18030 too, but as UTF-8 they read as Chinese, "
                  "with no letters of other scripts");
    case EncodingReason::NeitherTells:
        return tr("its first 64 KiB are valid GB18030 too, but neither the header nor the "
                  "letters tell for GB18030");
    }
    return tr("it begins with a byte-order mark");
}

Words encodingNoteWords(const std::string &encoding, std::optional<EncodingReason> reason)
{
    return tr("encoding: %1 (%2)", {literal(encoding), encodingReasonWords(reason)});
}

Words encodingNoteWords(const ReadingPlan &reading)
{
    // A reading without an encoding's name has no note, and the empty literal tells the caller so.
    if (reading.encoding.empty())
        return literal({});
    return encodingNoteWords(reading.encoding, reading.encodingReason);
}

Words undecodableWords(std::uint64_t line, const std::string &encoding,
                       std::optional<EncodingReason> reason)
{
    return tr("line %1 is not valid %2 text (%3)",
              {number(line), literal(encoding), encodingReasonWords(reason)});
}

Words rowErrorWords(const std::optional<GroupText> &group, const Problem &hardware,
                    const ValueOf &valueOf, const FieldWords &names,
                    const std::function<bool(const Problem &)> &said)
{
    std::vector<Words> problems;
    // The group's problems come first, then the hardware's. said, when given, filters out what
    // another message already tells about the same cell, so that one fault is not listed twice;
    // without it nothing is filtered.
    if (group)
        for (const Problem &problem : groupProblems(*group))
            if (!said || !said(problem))
                problems.push_back(problemWords(problem, Naming::Column, valueOf, names));
    if (hardware && (!said || !said(hardware)))
        problems.push_back(problemWords(hardware, Naming::Column, valueOf, names));
    // With no problems left this is a join of nothing, which empty recognises.
    return joined(std::move(problems));
}

namespace {

// A column whose cell a reason names, with the cell where names says it.
Words cellName(Column column, const FieldWords &names)
{
    // A column with a matching option is named like the field, with its cell when names can give
    // it. Others have no Field to ask names about and keep their column name, untranslated.
    const std::optional<Field> field = columnInfo(column).option;
    return !field  ? literal(columnName(column))
           : names ? names(*field)
                   : fieldWords(*field, Naming::Column);
}

// Why a row is refused whose cells are formulas without their results.
Words noResult(const std::vector<std::string> &cells)
{
    // The cells are joined into one literal: B3, C3. Callers pass at least one cell, as an empty
    // list would take the wording for several.
    std::string list;
    for (const std::string &cell : cells)
        list += (list.empty() ? "" : ", ") + cell;
    return cells.size() == 1
               ? tr("%1 is a formula without a saved result: the workbook was saved without the "
                    "results of its formulas; open it in Excel or WPS and save it again",
                    {literal(list)})
               : tr("%1 are formulas without saved results: the workbook was saved without the "
                    "results of its formulas; open it in Excel or WPS and save it again",
                    {literal(list)});
}

bool empty(const Words &words)
{
    // Looks at the tree's shape and fills nothing. A template counts as something to say, and so
    // does a join of empty parts.
    return (words.kind == Words::Literal && words.text.empty()) ||
           (words.kind == Words::Joined && words.args.empty());
}

Words reasonWords(const RowReason &reason, const BatchRow &row, const FieldWords &names)
{
    // Both lambdas hold the row by reference and are used within this call alone, so the tree
    // returned keeps no link to the row.
    const ValueOf valueOf = [&row](Field f) { return row.valueOf(f); };
    const auto said = [&row](const Problem &problem) { return row.saidByCell(problem); };
    switch (reason.kind) {
    case RowReason::LabelNotSum:
        return tr("a row labelled '%1' that is no sum of the rows above it",
                  {literal(reason.text)});
    case RowReason::SumDisagrees:
        return tr("a row of sums '%1' with %2 channels, where the rows it closes have %3",
                  {literal(reason.text), number(reason.first), number(reason.second)});
    case RowReason::ExtraFields:
        return tr("%1 fields where the header has %2",
                  {number(reason.first), number(reason.second)});
    case RowReason::ChannelsMerged:
        return channelsMergedWords(reason.first, reason.second, reason.sheet);
    case RowReason::Values:
        // The empty Problem leaves hardware out, so this lists what is wrong with the row's own
        // values. What the plan refuses arrives as a reason of the kind Plan.
        return rowErrorWords(row.values(), {}, valueOf, names, said);
    // A problem that the cell's own message already covers becomes an empty literal, which
    // rowWords then leaves out.
    case RowReason::Plan:
        return said(reason.problem) ? literal({})
                                    : problemWords(reason.problem, Naming::Column, valueOf, names);
    case RowReason::Disagrees:
        // first is the line of this value and second the line of the other one, each with its own
        // sheet, as the two may stand on different sheets.
        return tr("%1 '%2' on %3 disagrees with '%4' on %5",
                  {literal(columnName(reason.column)), literal(reason.text),
                   lineWords(reason.sheet, reason.first), literal(reason.other),
                   lineWords(reason.otherSheet, reason.second)});
    case RowReason::NoResult:
        // A list of one, for callers that take reasons singly. rowWords collects these reasons
        // itself and does not come here.
        return noResult({reason.text});
    case RowReason::ShownRounded:
        // text is what the cell holds and other what the sheet shows. A reader who sees just the
        // rounded number would otherwise find nothing wrong with it.
        return tr("%1: the cell holds %2, which the sheet shows as %3; write the whole number "
                  "you mean",
                  {cellName(reason.column, names), literal(reason.text), literal(reason.other)});
    case RowReason::DotThousands:
        return tr("%1: the cell holds %2, where a dot may separate thousands (a file of "
                  "semicolons or tabs, or a number kept as text); write the whole number "
                  "without the dot",
                  {cellName(reason.column, names), literal(reason.text)});
    case RowReason::GroupRefused:
        return tr("the group on %1 is refused", {lineWords(reason.sheet, reason.first)});
    case RowReason::SitesRefused:
        return sitesRefusedWords(reason.first);
    case RowReason::TotalTooLarge:
        return totalTooLargeWords();
    }
    return literal({});
}

} // namespace

Words noResultNoteWords(const ReadingPlan::RowNote &note)
{
    // For this kind, fields counts cells: 3 reads as the named cell "and 2 more cells". The text
    // is a cell here, while in the messages below it is a column.
    if (note.why == ReadingPlan::RowNote::NoResultCarried)
        return note.fields > 1
                   ? tr("%1 and %2 more cells of your own columns: formulas without saved "
                        "results, carried as empty; open the workbook in Excel or WPS and save "
                        "it again",
                        {literal(note.text), number(note.fields - 1)})
                   : tr("%1: a formula without a saved result in your own column, carried as "
                        "empty; open the workbook in Excel or WPS and save it again",
                        {literal(note.text)});
    if (note.lastLine > note.line)
        return tr("lines %1–%2: formulas without saved results in column %3: the workbook was "
                  "saved without the results of its formulas; open it in Excel or WPS and save "
                  "it again",
                  {number(note.line), number(note.lastLine), literal(note.text)});
    return tr("line %1: formulas without saved results in column %2: the workbook was saved "
              "without the results of its formulas; open it in Excel or WPS and save it again",
              {number(note.line), literal(note.text)});
}

Words heldWords(const std::vector<RowReason> &held)
{
    std::vector<Words> problems;
    // reasonWords asks a row for its values, and held reasons come without one, so an empty row
    // answers. No names are passed either, so columns appear without their cells.
    const BatchRow none;
    for (const RowReason &reason : held)
        problems.push_back(reasonWords(reason, none, {}));
    return joined(std::move(problems));
}

Words rowWords(const BatchRow &row, const FieldWords &names)
{
    std::vector<Words> problems;
    std::vector<std::string> formulas;
    std::size_t formulasAt = 0;
    for (const RowReason &reason : row.reasons) {
        // The cells of formulas without results, in one message.
        if (reason.kind == RowReason::NoResult) {
            // The first formula reserves a place among the messages and later ones only add their
            // cell. With a bad value, B3 without a result, a disagreement and C3 without a result,
            // three messages come out and the second names B3, C3. An index is kept because a
            // reference would not survive the vector's growth.
            if (formulas.empty())
                formulasAt = problems.size(), problems.emplace_back();
            formulas.push_back(reason.text);
            continue;
        }
        Words message = reasonWords(reason, row, names);
        // Reasons already told elsewhere come back empty; kept, they would leave stray separators
        // in the join.
        if (!empty(message))
            problems.push_back(std::move(message));
    }
    // Fills the reserved place now that the cells are known. Without this step an empty part would
    // remain there.
    if (!formulas.empty())
        problems[formulasAt] = noResult(formulas);
    return joined(std::move(problems));
}

Words readWords(const ReadRefusal &refusal, bool withOptions)
{
    // Put on one line, because a header cell may hold line breaks that would tear the message
    // apart. These pieces are built before the kind is known, and a kind uses those it needs.
    const Words cell = literal(oneLine(refusal.text));
    const Words column = literal(columnName(refusal.column));
    const Words chinese = literal(chineseColumnName(refusal.column));
    const Words line = lineWords(refusal.sheet, refusal.line);
    switch (refusal.kind) {
    case ReadRefusal::NoHeader:
        return tr("no header row; the columns are %1", {columnList()});
    case ReadRefusal::MapUnused:
        return tr("%1: --map names no column '%2'", {line, cell});
    case ReadRefusal::NulInName:
        return tr("%1: a name holds a NUL character, which no workbook or report can hold", {line});
    case ReadRefusal::LongName:
        return tr("%1: a name holds more than %2 characters, the most a spreadsheet cell holds",
                  {line, number(cellCharacterLimit)});
    case ReadRefusal::LongCarried:
        return tr("%1, column '%2': a text holds more than %3 characters, the most a "
                  "spreadsheet cell holds",
                  {line, cell, number(cellCharacterLimit)});
    case ReadRefusal::UnclosedQuote:
        return tr("line %1: a quoted field begins here and is not closed", {number(refusal.line)});
    case ReadRefusal::MapTwice:
        // Both names are the user's own arguments that lead to one column, given in letters since
        // its header may not match either of them.
        return tr("%1: --map '%2' and --map '%3' both name column %4; give one",
                  {line, cell, literal(oneLine(refusal.otherText)), letters(refusal.cell)});
    case ReadRefusal::SummarySheet:
        // Gives no line: the whole sheet is left out because of its name, which skippedSheetWords
        // puts in front.
        return tr("a cover or summary sheet, by its name; its rows would count the cameras of the "
                  "other sheets again");
    case ReadRefusal::TooManyFields:
        return tr("%1: more than %2 fields, the most columns a sheet has",
                  {line, number(fieldLimit)});
    case ReadRefusal::HeaderRowEmpty:
        return tr("%1, named as the header's row, holds nothing", {line});
    case ReadRefusal::RowTextTooLarge:
        // limit is in bytes and shown in MiB, as it is for the text of the whole workbook below.
        return tr("%1 holds more than %2 MiB of text, with what merged cells repeat into it",
                  {line, number(refusal.limit >> 20)});
    case ReadRefusal::TextTooLarge:
        return tr("%1: the rows read so far, with the text merged cells repeat down the rows "
                  "they cover, hold more than %2 MiB, the most a workbook may hand out",
                  {line, number(refusal.limit >> 20)});
    // The header was found wanting, and refusal.problem tells how; the second switch words that.
    case ReadRefusal::Header:
        break;
    }
    // The column is named by its letters, which work even where two headers are the same. The
    // remedy uses them too: for column C it is --map 'C=-'.
    const Words at = letters(refusal.cell);
    // storage-plan's remedy: the option that carries the column as the user's own.
    const Words map = literal(
        withOptions ? "--map " + shellQuoted(columnLetters(refusal.cell) + "=-") : std::string());
    switch (refusal.problem) {
    case HeaderMatch::Problem::Twice: {
        // The column met earlier is named before the one that repeats it.
        const Words other = letters(refusal.otherCell);
        Words twice =
            refusal.ownColumn
                ? tr("%1: columns %2 and %3 are both headed '%4'", {line, other, at, cell})
                : tr("%1: columns %2 '%3' and %4 '%5' are both %6 (%7): two tables side "
                     "by side, or two columns for one field",
                     {line, other, literal(oneLine(refusal.otherText)), at, cell, column, chinese});
        // Without options the bare finding is the whole message, as advice about --map would be of
        // no use there. With them it becomes %1 of a longer sentence, so the finding is translated
        // once and serves both.
        if (!withOptions)
            return twice;
        return refusal.ownColumn
                   ? tr("%1; give one another header, or %2 carries column %3 as it is",
                        {twice, map, at})
                   : tr("%1; put the tables one under the other, or %2 carries column %3 as "
                        "your own",
                        {twice, map, at});
    }
    case HeaderMatch::Problem::NearMiss:
        return tr("%1: unknown column '%2'; did you mean %3 (%4)?", {line, cell, column, chinese});
    case HeaderMatch::Problem::Keyword:
        // A keyword is just a hint at the column, so the user is asked to decide. The two remedies
        // are quoted for the shell: for a header Stream and a column named rate they are --map
        // 'Stream=rate' and --map 'Stream=-'.
        if (!withOptions)
            return tr("%1: column '%2' may mean %3 (%4)", {line, cell, column, chinese});
        return tr("%1: column '%2' may mean %3 (%4); if it does, give --map %5, or --map %6 to "
                  "carry it as your own",
                  {line, cell, column, chinese,
                   literal(shellQuoted(oneLine(refusal.text) + '=' + columnName(refusal.column))),
                   literal(shellQuoted(oneLine(refusal.text) + "=-"))});
    case HeaderMatch::Problem::ForeignUnit:
        return tr("%1: column '%2' names %3 (%4) with a unit of another column",
                  {line, cell, column, chinese});
    case HeaderMatch::Problem::ByteUnit:
        return tr("%1: column '%2' gives a rate in bytes; write Mbps or M for megabits",
                  {line, cell});
    // Other problems mean that a needed column was not found, which the text below tells together
    // with the list of known columns.
    default:
        break;
    }
    Words missing =
        tr("%1: the column '%2' is missing; the columns are %3", {line, column, columnList()});
    // With no count of searched rows there is no search to explain. Otherwise the number tells how
    // far down the header was looked for, and --header-row is offered just where options can be
    // given.
    if (refusal.searched == 0)
        return missing;
    if (!withOptions)
        return tr("%1 (the header was looked for in the first %2 rows that hold something)",
                  {missing, number(refusal.searched)});
    return tr("%1 (the header was looked for in the first %2 rows that hold something; "
              "--header-row names its row)",
              {missing, number(refusal.searched)});
}

Words rateFileWords(const RateFileProblem &problem)
{
    const Words line = number(problem.line), text = literal(problem.text);
    switch (problem.kind) {
    // Has no line to name, as the file as a whole gave no rate; it is told by the last line.
    case RateFileProblem::NoRows:
        break;
    case RateFileProblem::NoResolution:
        // The offending text is quoted with its line, and the accepted values are spelled out
        // here. The list has to be kept in step with what the reader of rates accepts.
        return tr("line %1: '%2' is no resolution; expected CIF, D1, 720P, 1080P, 3MP, 4MP, 5MP "
                  "or 4K",
                  {line, text});
    case RateFileProblem::NoCodec:
        return tr("line %1: '%2' is no codec; expected H.264, H.265 or 智能编码", {line, text});
    case RateFileProblem::NoRate:
        return tr("line %1: '%2' is no rate; expected Mbps greater than 0 with at most four "
                  "decimals, such as 4 or 0.5",
                  {line, text});
    }
    return tr("the table of rates has no row of a resolution, a codec and a rate");
}

Words skippedSheetWords(const ReadingPlan::Sheet &sheet)
{
    // skipped is optional and is read only when set; a sheet without a reason leaves the place
    // after the colon empty.
    return tr("sheet '%1' skipped: %2",
              {literal(sheet.name), sheet.skipped ? readWords(*sheet.skipped) : literal({})});
}

Words rowNoteWords(const ReadingPlan::RowNote &row)
{
    using Note = ReadingPlan::RowNote;
    // Built before the switch for the kinds that share it. Some kinds word their place themselves
    // and do not use it.
    const Words lines = linesWords(row.sheet, row.line, row.lastLine);
    const Words said = literal(row.text), other = literal(row.other);
    switch (row.why) {
    case Note::SumRow:
        return tr("%1: skipped '%2', a row of sums", {lines, said});
    case Note::OwnRow:
        return tr("%1: skipped, a site or total row of this program", {lines});
    // Hidden rows are worded at the end of the function, which thereby also answers for a value
    // that the switch does not list.
    case Note::Hidden:
    case Note::HiddenSkipped:
        break;
    case Note::Disagrees:
        return tr("%1 '%2' on %3 disagrees with '%4' on %5",
                  {literal(columnName(row.column)), said, lines, other,
                   lineWords(row.otherSheet, row.otherLine)});
    case Note::ChannelsMerged:
        return channelsMergedWords(row.line, row.lastLine, row.sheet);
    case Note::SiteSpelling:
        return siteSpellingWords(row);
    case Note::NoResult:
    case Note::NoResultCarried:
        return noResultNoteWords(row);
    case Note::UnitsRow:
        return tr("%1: a row of units under the header, read as the header's",
                  {lineWords(row.sheet, row.line)});
    case Note::SumHardware:
        return tr("%1: the hardware on the row of sums '%2' is taken as that of the site '%3'",
                  {lines, said, other});
    case Note::SumHardwareIgnored:
        return tr("%1: the hardware on the row of sums '%2' is left out: it is no one site's",
                  {lines, said});
    case Note::Unnamed:
        return tr("%1: cells right of the header, under no column name, are left out", {lines});
    case Note::Placeholder:
        // Two templates: the outer one sets the place before the message, and the inner one is
        // translated on its own.
        return tr("%1: %2", {lines, tr("%1 '%2' read as an empty cell",
                                       {literal(columnName(row.column)), said})});
    case Note::SiteOnSheets:
        return tr("%1: the site '%2' is on %3 too; read as one site",
                  {lines, said, lineWords(row.otherSheet, row.otherLine)});
    case Note::LongFormat: {
        const Words most = number(XlsxLimits().formatCharacters);
        // fields counts the cells with such a format, the one in said included: 4 reads as that
        // cell "and 3 more cells". The limit's placeholder moves from %3 to %2 when there is just
        // one.
        return row.fields > 1
                   ? tr("%1 and %2 more cells: their number format is longer than %3 characters, "
                        "the most Excel keeps; read as General",
                        {said, number(row.fields - 1), most})
                   : tr("%1: its number format is longer than %2 characters, the most Excel "
                        "keeps; read as General",
                        {said, most});
    }
    case Note::CarriedLeftOut:
        return tr("%1: your column '%2' is left out: the columns carried are those of the sheet "
                  "'%3', read first, which has none of that name",
                  {lines, said, other});
    case Note::ExtraFields:
        // fields is here the row's number of fields, to be compared with the header's, and not a
        // count of cells as in the kinds above.
        if (row.lastLine > row.line)
            return tr("lines %1–%2: %3 fields where the header has %4",
                      {number(row.line), number(row.lastLine), number(row.fields),
                       number(row.headerFields)});
        return tr("line %1: %2 fields where the header has %3",
                  {number(row.line), number(row.fields), number(row.headerFields)});
    }
    return hiddenRowsWords(row);
}

Words noteWords(const ReadNote &note)
{
    // The first two kinds are told from the note's own members. The others dereference note.rows,
    // which must therefore be set for them.
    switch (note.kind) {
    case ReadNote::ByUnit:
        // Two names are given for the column, its usual one and the Chinese one, since a header
        // read by its unit may resemble neither.
        return tr("%1: column '%2' is read as %3 (%4) by its unit",
                  {lineWords(note.sheet, note.line), literal(std::string(note.text)),
                   literal(columnName(note.column)), literal(chineseColumnName(note.column))});
    case ReadNote::SumRow:
        return tr("%1: skipped '%2', a row of sums",
                  {lineWords(note.sheet, note.line), literal(std::string(note.text))});
    case ReadNote::Row:
        return rowNoteWords(*note.rows);
    case ReadNote::NoResultCarried:
        return noResultNoteWords(*note.rows);
    case ReadNote::Hidden:
        break;
    case ReadNote::SiteSpelling:
        return siteSpellingWords(*note.rows);
    }
    // Both hidden kinds end here, and hiddenRowsWords tells from why whether the rows were planned
    // or skipped.
    return hiddenRowsWords(*note.rows);
}

} // namespace planning
