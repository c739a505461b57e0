#include "messages.h"

#include <limits>

#include "headers.h"
#include "planmodel.h"
#include "plansheets.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace planning {

QString tr(const char *text) { return QCoreApplication::translate("storage-plan", text); }

namespace {

// What each field accepts, for the message about a value of another form.
QString accepted(Field field)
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
    default:
        break;
    }
    return tr("a whole number such as 1200 or 1,200");
}

QString text(std::string_view cell)
{
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

QString columnList() { return QString::fromStdString(planning::acceptedColumns()); }

// Rows of a sheet as a workbook names them: 一号楼!12, 'Sheet 1'!12.
QString inSheet(std::string_view sheet, const QString &rows)
{
    QString name = text(sheet);
    if (name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('!')) ||
        name.contains(QLatin1Char('\''))) {
        name.replace(QLatin1String("'"), QLatin1String("''"));
        name = QLatin1Char('\'') + name + QLatin1Char('\'');
    }
    return name + QLatin1Char('!') + rows;
}

} // namespace

QString lineName(std::string_view sheet, std::uint64_t line)
{
    return sheet.empty() ? tr("line %1").arg(line) : inSheet(sheet, QString::number(line));
}

QString linesName(std::string_view sheet, std::uint64_t first, std::uint64_t last)
{
    if (first == last)
        return lineName(sheet, first);
    return sheet.empty() ? tr("lines %1–%2").arg(first).arg(last)
                         : inSheet(sheet, QStringLiteral("%1–%2").arg(first).arg(last));
}

// A column by the name of the messages' language: rate, or 码流 in Chinese.
// Options keep their own names, which are what is typed.
QString nameOf(Field field, Naming naming)
{
    if (naming == Naming::Option)
        return QStringLiteral("--") + QLatin1String(fieldName(field));
    return QCoreApplication::translate("planning::Column", fieldName(field));
}

QString fieldInCell(Field field, const std::string &header, bool workbook, std::uint64_t line,
                    std::size_t column, std::string_view sheet)
{
    const QString own = nameOf(field, Naming::Column);
    QString cell = workbook ? QString::fromStdString(columnLetters(column)) + QString::number(line)
                            : tr("line %1, column %2").arg(line).arg(column + 1);
    if (!sheet.empty())
        cell = inSheet(sheet, cell);
    const QString written = QString::fromStdString(header);
    if (written.compare(own, Qt::CaseInsensitive) == 0)
        return tr("%1 (%2)").arg(own, cell);
    return tr("%1 (%2, %3)").arg(own, written, cell);
}

QString misreadMessage(Field field, const QString &text, Misread why, Naming naming,
                       const FieldNames &names)
{
    const QString name = names ? names(field) : nameOf(field, naming);
    // A cell left empty, as the lower rows of a merged cell arrive.
    if (why == Misread::NotOfForm && text.trimmed().isEmpty())
        return tr("%1: empty; expected %2").arg(name, accepted(field));
    const QString given = QStringLiteral("%1 '%2'").arg(name, text);
    if (why == Misread::TooLarge)
        return tr("%1: too large; the largest number is %2")
            .arg(given)
            .arg(std::numeric_limits<std::uint64_t>::max());
    if (why == Misread::BelowStream)
        return tr("%1: below 100; the CBR redundancy is the share of the stream that is stored, "
                  "in percent: 100 stores the stream as it is, 110 adds 10 % headroom")
            .arg(given);
    if (why == Misread::NotWholeKbps) {
        const QByteArray utf8 = text.toUtf8();
        if (const auto around = kbpsAround(std::string_view(utf8.data(), std::size_t(utf8.size()))))
            return tr("%1: not a whole number of Kbit/s; did you mean %2K or %3K?")
                .arg(given)
                .arg(around->first)
                .arg(around->second);
    }
    // A file's optional cell: what leaving it empty would mean.
    if (naming == Naming::Column && field == Field::Cbr)
        return tr("%1: not accepted; expected %2, or an empty cell for 100 (no redundancy)")
            .arg(given, accepted(field));
    if (naming == Naming::Column && field == Field::Hours)
        return tr("%1: not accepted; expected %2, or an empty cell for 24 hours")
            .arg(given, accepted(field));
    return tr("%1: not accepted; expected %2").arg(given, accepted(field));
}

QString refusalMessage(sizing::Refusal reason, Naming naming,
                       const std::function<QString(Field)> &valueOf, const FieldNames &names)
{
    using sizing::Refusal;
    const auto given = [&](Field field) {
        return QStringLiteral("%1 %2").arg(names ? names(field) : nameOf(field, naming),
                                           valueOf(field));
    };
    switch (reason) {
    case Refusal::NoChannels:
        return tr("%1: the number of channels must be greater than 0").arg(given(Field::Channels));
    case Refusal::NoDays:
        return tr("%1: the days to keep must be greater than 0").arg(given(Field::Days));
    case Refusal::NoCbr:
        return tr("%1: the CBR redundancy must be greater than 0").arg(given(Field::Cbr));
    case Refusal::NoRate:
        return tr("%1: the stream rate must be greater than 0").arg(given(Field::Rate));
    case Refusal::NoDiskSize:
        return tr("%1: the disk size must be greater than 0").arg(given(Field::Disk));
    case Refusal::NoShelves:
        return tr("%1: the shelves per IP SAN head must be greater than 0")
            .arg(given(Field::Shelves));
    case Refusal::NoBays:
        return tr("%1: the bays of one array must be greater than 0").arg(given(Field::Bays));
    case Refusal::NoArrays:
        return tr("%1: the number of arrays must be greater than 0").arg(given(Field::Arrays));
    case Refusal::BaysDoNotFitRaid:
        return tr("%1, %2: the bays do not fit the RAID level; no data disk is left")
            .arg(given(Field::Bays), given(Field::Raid));
    case Refusal::TooLarge:
        break;
    }
    return tr("the numbers are too large to compute");
}

QString sitesRefused(std::uint64_t count)
{
    return count == 1 ? tr("1 site refused") : tr("%1 sites refused").arg(count);
}

QString totalTooLarge() { return tr("the total capacity is too large to compute"); }

QString problemMessage(const Problem &problem, Naming naming,
                       const std::function<QString(Field)> &valueOf, const FieldNames &names)
{
    switch (problem.kind) {
    case Problem::None:
        break;
    case Problem::Misread:
        return misreadMessage(problem.field, valueOf(problem.field), problem.why, naming, names);
    case Problem::Refused:
        return refusalMessage(problem.refusal, naming, valueOf, names);
    case Problem::HardwarePartial:
        return tr("disk, bays and raid come together; give all three or none");
    case Problem::HeadWithoutArray:
        return tr("head and shelves need disk, bays and raid");
    case Problem::GroupRefused:
        return tr("a camera group of the site is refused");
    case Problem::TotalTooLarge:
        return totalTooLarge();
    case Problem::Held:
        return tr("refused as the file gives the row; edit the row to plan it");
    }
    return QString();
}

QString channelsMerged(std::uint64_t first, std::uint64_t last, std::string_view sheet)
{
    const QString rows = sheet.empty()
                             ? tr("rows %1–%2").arg(first).arg(last)
                             : inSheet(sheet, QStringLiteral("%1–%2").arg(first).arg(last));
    return tr("%1 merged over %2: write the %1 of each row")
        .arg(nameOf(Field::Channels, Naming::Column), rows);
}

QString hiddenRowsNote(const ReadingPlan::RowNote &note)
{
    const QString lines = linesName(note.sheet, note.line, note.lastLine);
    if (note.why == ReadingPlan::RowNote::HiddenSkipped)
        return tr("%1: hidden in the sheet, skipped").arg(lines);
    if (note.lastLine == note.line)
        return tr("%1: hidden in the sheet, planned; --skip-hidden leaves it out").arg(lines);
    return tr("%1: hidden in the sheet, planned; --skip-hidden leaves them out").arg(lines);
}

QString siteSpellingNote(const ReadingPlan::RowNote &note)
{
    // One arg() for all, so that no name's own %1 is taken for a marker.
    const QString spelling = QString::fromStdString(note.text),
                  site = QString::fromStdString(note.other);
    if (note.lastLine == note.line)
        return tr("line %1: site '%2' is the site '%3' of line %4 written another way; planned "
                  "as one site")
            .arg(QString::number(note.line), spelling, site, QString::number(note.otherLine));
    return tr("lines %1–%2: site '%3' is the site '%4' of line %5 written another way; planned "
              "as one site")
        .arg(QString::number(note.line), QString::number(note.lastLine), spelling, site,
             QString::number(note.otherLine));
}

QString mergedNote(const XlsxMerge &range, std::string_view sheet)
{
    const auto cell = [](std::uint32_t column, std::uint32_t row) {
        return QString::fromStdString(columnLetters(column)) + QString::number(row);
    };
    const QString first = cell(range.firstColumn, range.firstRow);
    const QString cells = first + QLatin1Char(':') + cell(range.lastColumn, range.lastRow);
    return tr("%1: merged, each cell read as %2")
        .arg(sheet.empty() ? cells : inSheet(sheet, cells), first);
}

QString xlsxMessage(const XlsxRefusal &refusal)
{
    using Code = XlsxRefusal::Code;
    const QString part = QString::fromStdString(refusal.part);
    const auto damaged = [&part](const char *what) {
        return tr("the workbook is damaged: %1 in %2").arg(tr(what), part);
    };
    switch (refusal.code) {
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
        return tr("the workbook is damaged: its part %1 cannot be read").arg(part);
    case Code::TooLarge:
        return tr("the workbook inflates to more than %1 MiB; the largest is %1 MiB")
            .arg(std::int64_t(refusal.limit) >> 20);
    case Code::NoWorksheet:
        return tr("the workbook holds no worksheet");
    case Code::NoSuchSheet: {
        QStringList names;
        for (const std::string &name : refusal.sheets)
            names << QString::fromStdString(name);
        return tr("the workbook has no sheet '%1'; its sheets are %2")
            .arg(QString::fromStdString(refusal.sheet), names.join(QLatin1String(", ")));
    }
    case Code::TagTooLong:
        return damaged(QT_TRANSLATE_NOOP("storage-plan", "a tag longer than 1 MiB"));
    case Code::Misplaced:
        return damaged(QT_TRANSLATE_NOOP("storage-plan",
                                         "a row, cell or value where a sheet cannot have one"));
    case Code::RowNotNumber:
        return damaged(QT_TRANSLATE_NOOP("storage-plan", "a row number that is no number"));
    case Code::RowOutOfOrder:
        return damaged(QT_TRANSLATE_NOOP("storage-plan", "a row number that is 0 or out of order"));
    case Code::CellNotA1:
        return damaged(QT_TRANSLATE_NOOP("storage-plan", "a cell reference not written as A1"));
    case Code::CellOutOfRange:
        return damaged(QT_TRANSLATE_NOOP("storage-plan", "a cell reference out of range"));
    case Code::CellOutOfOrder:
        return damaged(QT_TRANSLATE_NOOP("storage-plan", "a cell out of order"));
    case Code::NoSharedString:
        return damaged(QT_TRANSLATE_NOOP("storage-plan", "a shared string that is not there"));
    case Code::TooManyRows:
        return tr("the sheet holds more than %1 rows").arg(refusal.limit);
    case Code::SharedTextTooLong:
        return tr("the workbook holds a text of more than %1 characters, the most a "
                  "spreadsheet cell holds")
            .arg(refusal.limit);
    case Code::CellTooLong:
        return tr("%1: a cell holds more than %2 characters, the most a spreadsheet cell holds")
            .arg(lineName(refusal.sheet, refusal.row))
            .arg(refusal.limit);
    case Code::RowTooLong:
        return tr("%1 holds more than %2 MiB of text")
            .arg(lineName(refusal.sheet, refusal.row))
            .arg(refusal.limit >> 20);
    case Code::TooManyMerges:
        return tr("the sheet merges more than %1 ranges of cells").arg(refusal.limit);
    case Code::TooManyStyles:
        return tr("the workbook is damaged: it has more than %1 cell styles or number formats, "
                  "the most Excel keeps")
            .arg(refusal.limit);
    }
    return tr("not an Excel workbook (.xlsx)");
}

QString shownForFormatNote(const ShownForFormat &shown)
{
    if (shown.cells == 0)
        return {};
    const QString where =
        tr("row %1, column '%2'").arg(shown.row).arg(QString::fromStdString(shown.column));
    return (shown.cells > 1 ? tr("%1 and %2 more cells: carried numbers written as the text "
                                 "they show, as their number format is longer than the %3 "
                                 "bytes a workbook written keeps")
                                  .arg(where)
                                  .arg(shown.cells - 1)
                            : tr("%1: a carried number written as the text it shows, as its "
                                 "number format is longer than the %2 bytes a workbook "
                                 "written keeps")
                                  .arg(where))
        .arg(writtenFormatBytes());
}

QString xlsxWriteMessage(const XlsxWriteRefusal &refusal, const QString &target)
{
    switch (refusal.code) {
    case XlsxWriteRefusal::TextTooLong:
        if (refusal.row > 0)
            return tr("row %1, column '%2': a text holds more than %3 characters, the most a "
                      "spreadsheet cell holds")
                .arg(refusal.row)
                .arg(QString::fromStdString(refusal.column))
                .arg(cellCharacterLimit);
        return tr("a text holds more than %1 characters, the most a spreadsheet cell holds")
            .arg(cellCharacterLimit);
    case XlsxWriteRefusal::TooManyRows:
        return tr("a sheet holds at most %1 rows").arg(XlsxLimits().rows);
    case XlsxWriteRefusal::CannotCreate:
        return tr("cannot write %1").arg(target);
    case XlsxWriteRefusal::CannotWrite:
        return tr("cannot write %1: %2")
            .arg(target, refusal.systemError
                             ? QString::fromLocal8Bit(std::strerror(refusal.systemError))
                             : QString::fromStdString(refusal.reason));
    case XlsxWriteRefusal::TooManyGroups:
        return tr("a workbook holds at most %1 camera groups").arg(sheetGroups);
    case XlsxWriteRefusal::InvalidText:
        return tr("row %1, column '%2': a text that is not valid UTF-8")
            .arg(refusal.row)
            .arg(QString::fromStdString(refusal.column));
    case XlsxWriteRefusal::NotReadBack:
        return tr("%1 was not written: its part %2 does not read back")
            .arg(target, QString::fromStdString(refusal.reason));
    case XlsxWriteRefusal::NotUtf8:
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
    return QString::fromStdString(refusal.reason);
}

QString encodingReason(std::optional<EncodingReason> reason)
{
    if (!reason)
        return tr("named with --encoding");
    switch (*reason) {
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

QString encodingNote(const ReadingPlan &reading)
{
    if (reading.encoding.empty())
        return {};
    return tr("encoding: %1 (%2)")
        .arg(QString::fromStdString(reading.encoding), encodingReason(reading.encodingReason));
}

QString rowError(const std::optional<GroupText> &group, const Problem &hardware,
                 const std::function<QString(Field)> &valueOf, const FieldNames &names,
                 const std::function<bool(const Problem &)> &said)
{
    QStringList problems;
    if (group)
        for (const Problem &problem : groupProblems(*group))
            if (!said || !said(problem))
                problems << problemMessage(problem, Naming::Column, valueOf, names);
    if (hardware && (!said || !said(hardware)))
        problems << problemMessage(hardware, Naming::Column, valueOf, names);
    return problems.join(tr("; "));
}

namespace {

// A column whose cell a reason names, with the cell where names says it.
QString cellName(Column column, const FieldNames &names)
{
    const std::optional<Field> field = columnInfo(column).option;
    return !field  ? QLatin1String(columnName(column))
           : names ? names(*field)
                   : nameOf(*field, Naming::Column);
}

// Why a row is refused whose cells are formulas without their results.
QString noResult(const QStringList &cells)
{
    return (cells.size() == 1
                ? tr("%1 is a formula without a saved result: the workbook was saved without the "
                     "results of its formulas; open it in Excel or WPS and save it again")
                : tr("%1 are formulas without saved results: the workbook was saved without the "
                     "results of its formulas; open it in Excel or WPS and save it again"))
        .arg(cells.join(QLatin1String(", ")));
}

} // namespace

QString noResultNote(const ReadingPlan::RowNote &note)
{
    if (note.why == ReadingPlan::RowNote::NoResultCarried)
        return note.fields > 1
                   ? tr("%1 and %2 more cells of your own columns: formulas without saved "
                        "results, carried as empty; open the workbook in Excel or WPS and save "
                        "it again")
                         .arg(text(note.text))
                         .arg(note.fields - 1)
                   : tr("%1: a formula without a saved result in your own column, carried as "
                        "empty; open the workbook in Excel or WPS and save it again")
                         .arg(text(note.text));
    if (note.lastLine > note.line)
        return tr("lines %1–%2: formulas without saved results in column %3: the workbook was "
                  "saved without the results of its formulas; open it in Excel or WPS and save "
                  "it again")
            .arg(note.line)
            .arg(note.lastLine)
            .arg(text(note.text));
    return tr("line %1: formulas without saved results in column %2: the workbook was saved "
              "without the results of its formulas; open it in Excel or WPS and save it again")
        .arg(note.line)
        .arg(text(note.text));
}

QString reasonMessage(const RowReason &reason, const BatchRow &row, const FieldNames &names)
{
    const auto valueOf = [&row](Field f) { return QString::fromStdString(row.valueOf(f)); };
    const auto said = [&row](const Problem &problem) { return row.saidByCell(problem); };
    switch (reason.kind) {
    case RowReason::LabelNotSum:
        return tr("a row labelled '%1' that is no sum of the rows above it").arg(text(reason.text));
    case RowReason::SumDisagrees:
        return tr("a row of sums '%1' with %2 channels, where the rows it closes have %3")
            .arg(text(reason.text))
            .arg(reason.first)
            .arg(reason.second);
    case RowReason::ExtraFields:
        return tr("%1 fields where the header has %2").arg(reason.first).arg(reason.second);
    case RowReason::ChannelsMerged:
        return channelsMerged(reason.first, reason.second, reason.sheet);
    case RowReason::Values:
        return rowError(row.values(), {}, valueOf, names, said);
    case RowReason::Plan:
        return said(reason.problem)
                   ? QString()
                   : problemMessage(reason.problem, Naming::Column, valueOf, names);
    case RowReason::Disagrees:
        return tr("%1 '%2' on %3 disagrees with '%4' on %5")
            .arg(QLatin1String(columnName(reason.column)), text(reason.text),
                 lineName(reason.sheet, reason.first), text(reason.other),
                 lineName(reason.otherSheet, reason.second));
    case RowReason::NoResult:
        return noResult({text(reason.text)});
    case RowReason::ShownRounded:
        return tr("%1: the cell holds %2, which the sheet shows as %3; write the whole number "
                  "you mean")
            .arg(cellName(reason.column, names), text(reason.text), text(reason.other));
    case RowReason::DotThousands:
        return tr("%1: the cell holds %2, where a dot may separate thousands (a file of "
                  "semicolons or tabs, or a number kept as text); write the whole number "
                  "without the dot")
            .arg(cellName(reason.column, names), text(reason.text));
    case RowReason::GroupRefused:
        return tr("the group on %1 is refused").arg(lineName(reason.sheet, reason.first));
    case RowReason::SitesRefused:
        return sitesRefused(reason.first);
    case RowReason::TotalTooLarge:
        return totalTooLarge();
    }
    return QString();
}

QString heldMessage(const std::vector<RowReason> &held)
{
    QStringList problems;
    const BatchRow none;
    for (const RowReason &reason : held)
        problems << reasonMessage(reason, none, {});
    return problems.join(tr("; "));
}

QString rowMessage(const BatchRow &row, const FieldNames &names)
{
    QStringList problems, formulas;
    qsizetype formulasAt = 0;
    for (const RowReason &reason : row.reasons) {
        // The cells of formulas without results, in one message.
        if (reason.kind == RowReason::NoResult) {
            if (formulas.isEmpty())
                formulasAt = problems.size(), problems << QString();
            formulas << text(reason.text);
            continue;
        }
        const QString message = reasonMessage(reason, row, names);
        if (!message.isEmpty())
            problems << message;
    }
    if (!formulas.isEmpty())
        problems[formulasAt] = noResult(formulas);
    return problems.join(tr("; "));
}

// A header as one line: line breaks and runs of white space as one space.
QString oneLine(const std::string &header) { return text(header).simplified(); }

// An option's argument as the shell takes it: in single quotes, each quote
// in it closed, escaped and opened again.
QString shellQuoted(const QString &argument)
{
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString readMessage(const ReadRefusal &refusal, bool withOptions)
{
    const QString cell = oneLine(refusal.text);
    const QLatin1String column(columnName(refusal.column));
    const QString chinese = QString::fromUtf8(chineseColumnName(refusal.column));
    const QString line = lineName(refusal.sheet, refusal.line);
    switch (refusal.kind) {
    case ReadRefusal::NoHeader:
        return tr("no header row; the columns are %1").arg(columnList());
    case ReadRefusal::MapUnused:
        return tr("%1: --map names no column '%2'").arg(line, cell);
    case ReadRefusal::NulInName:
        return tr("%1: a name holds a NUL character, which no workbook or report can hold")
            .arg(line);
    case ReadRefusal::LongName:
        return tr("%1: a name holds more than %2 characters, the most a spreadsheet cell holds")
            .arg(line)
            .arg(cellCharacterLimit);
    case ReadRefusal::LongCarried:
        return tr("%1, column '%2': a text holds more than %3 characters, the most a "
                  "spreadsheet cell holds")
            .arg(line, cell)
            .arg(cellCharacterLimit);
    case ReadRefusal::UnclosedQuote:
        return tr("line %1: a quoted field begins here and is not closed").arg(refusal.line);
    case ReadRefusal::MapTwice:
        return tr("%1: --map '%2' and --map '%3' both name column %4; give one")
            .arg(line, cell, oneLine(refusal.otherText),
                 QString::fromStdString(columnLetters(refusal.cell)));
    case ReadRefusal::SummarySheet:
        return tr("a cover or summary sheet, by its name; its rows would count the cameras of the "
                  "other sheets again");
    case ReadRefusal::TooManyFields:
        return tr("%1: more than %2 fields, the most columns a sheet has")
            .arg(line)
            .arg(fieldLimit);
    case ReadRefusal::HeaderRowEmpty:
        return tr("%1, named as the header's row, holds nothing").arg(line);
    case ReadRefusal::RowTextTooLarge:
        return tr("%1 holds more than %2 MiB of text, with what merged cells repeat into it")
            .arg(line)
            .arg(refusal.limit >> 20);
    case ReadRefusal::TextTooLarge:
        return tr("%1: the rows read so far, with the text merged cells repeat down the rows "
                  "they cover, hold more than %2 MiB, the most a workbook may hand out")
            .arg(line)
            .arg(refusal.limit >> 20);
    case ReadRefusal::Header:
        break;
    }
    const QString letters = QString::fromStdString(columnLetters(refusal.cell));
    const QString map = [&](const QString &header, const QString &field) {
        return withOptions
                   ? QLatin1String("--map ") + shellQuoted(header + QLatin1Char('=') + field)
                   : QString();
    }(letters, QStringLiteral("-"));
    switch (refusal.problem) {
    case HeaderMatch::Problem::Twice: {
        const QString other = QString::fromStdString(columnLetters(refusal.otherCell));
        const QString twice =
            refusal.ownColumn
                ? tr("%1: columns %2 and %3 are both headed '%4'").arg(line, other, letters, cell)
                : tr("%1: columns %2 '%3' and %4 '%5' are both %6 (%7): two tables side by side, "
                     "or two columns for one field")
                      .arg(line, other, oneLine(refusal.otherText), letters, cell, column, chinese);
        if (!withOptions)
            return twice;
        return refusal.ownColumn
                   ? tr("%1; give one another header, or %2 carries column %3 as it is")
                         .arg(twice, map, letters)
                   : tr("%1; put the tables one under the other, or %2 carries column %3 as "
                        "your own")
                         .arg(twice, map, letters);
    }
    case HeaderMatch::Problem::NearMiss:
        return tr("%1: unknown column '%2'; did you mean %3 (%4)?")
            .arg(line, cell, column, chinese);
    case HeaderMatch::Problem::Keyword:
        if (!withOptions)
            return tr("%1: column '%2' may mean %3 (%4)").arg(line, cell, column, chinese);
        return tr("%1: column '%2' may mean %3 (%4); if it does, give --map %5, or --map %6 to "
                  "carry it as your own")
            .arg(line, cell, column, chinese, shellQuoted(cell + QLatin1Char('=') + column),
                 shellQuoted(cell + QLatin1String("=-")));
    case HeaderMatch::Problem::ForeignUnit:
        return tr("%1: column '%2' names %3 (%4) with a unit of another column")
            .arg(line, cell, column, chinese);
    case HeaderMatch::Problem::ByteUnit:
        return tr("%1: column '%2' gives a rate in bytes; write Mbps or M for megabits")
            .arg(line, cell);
    default:
        break;
    }
    const QString missing =
        tr("%1: the column '%2' is missing; the columns are %3").arg(line, column, columnList());
    if (refusal.searched == 0)
        return missing;
    if (!withOptions)
        return tr("%1 (the header was looked for in the first %2 rows that hold something)")
            .arg(missing)
            .arg(refusal.searched);
    return tr("%1 (the header was looked for in the first %2 rows that hold something; "
              "--header-row names its row)")
        .arg(missing)
        .arg(refusal.searched);
}

QString skippedSheetNote(const ReadingPlan::Sheet &sheet)
{
    return tr("sheet '%1' skipped: %2")
        .arg(QString::fromStdString(sheet.name),
             sheet.skipped ? readMessage(*sheet.skipped) : QString());
}

// A row the reading set aside, or one that batch refuses as it reads it.
QString rowNoteMessage(const ReadingPlan::RowNote &row)
{
    using Note = ReadingPlan::RowNote;
    const QString lines = linesName(row.sheet, row.line, row.lastLine);
    const QString said = QString::fromStdString(row.text),
                  other = QString::fromStdString(row.other);
    switch (row.why) {
    case Note::SumRow:
        return tr("%1: skipped '%2', a row of sums").arg(lines, said);
    case Note::OwnRow:
        return tr("%1: skipped, a site or total row of this program").arg(lines);
    case Note::Hidden:
    case Note::HiddenSkipped:
        break;
    case Note::Disagrees:
        return tr("%1 '%2' on %3 disagrees with '%4' on %5")
            .arg(QLatin1String(columnName(row.column)), said, lines, other,
                 lineName(row.otherSheet, row.otherLine));
    case Note::ChannelsMerged:
        return channelsMerged(row.line, row.lastLine, row.sheet);
    case Note::SiteSpelling:
        return siteSpellingNote(row);
    case Note::NoResult:
    case Note::NoResultCarried:
        return noResultNote(row);
    case Note::UnitsRow:
        return tr("%1: a row of units under the header, read as the header's")
            .arg(lineName(row.sheet, row.line));
    case Note::SumHardware:
        return tr("%1: the hardware on the row of sums '%2' is taken as that of the site '%3'")
            .arg(lines, said, other);
    case Note::SumHardwareIgnored:
        return tr("%1: the hardware on the row of sums '%2' is left out: it is no one site's")
            .arg(lines, said);
    case Note::Unnamed:
        return tr("%1: cells right of the header, under no column name, are left out").arg(lines);
    case Note::Placeholder:
        return tr("%1: %2").arg(
            lines,
            tr("%1 '%2' read as an empty cell").arg(QLatin1String(columnName(row.column)), said));
    case Note::SiteOnSheets:
        return tr("%1: the site '%2' is on %3 too; read as one site")
            .arg(lines, said, lineName(row.otherSheet, row.otherLine));
    case Note::LongFormat:
        return row.fields > 1
                   ? tr("%1 and %2 more cells: their number format is longer than %3 characters, "
                        "the most Excel keeps; read as General")
                         .arg(text(row.text))
                         .arg(row.fields - 1)
                         .arg(XlsxLimits().formatCharacters)
                   : tr("%1: its number format is longer than %2 characters, the most Excel "
                        "keeps; read as General")
                         .arg(text(row.text))
                         .arg(XlsxLimits().formatCharacters);
    case Note::CarriedLeftOut:
        return tr("%1: your column '%2' is left out: the columns carried are those of the sheet "
                  "'%3', read first, which has none of that name")
            .arg(lines, said, other);
    case Note::ExtraFields:
        if (row.lastLine > row.line)
            return tr("lines %1–%2: %3 fields where the header has %4")
                .arg(row.line)
                .arg(row.lastLine)
                .arg(row.fields)
                .arg(row.headerFields);
        return tr("line %1: %2 fields where the header has %3")
            .arg(row.line)
            .arg(row.fields)
            .arg(row.headerFields);
    }
    return hiddenRowsNote(row);
}

QString noteMessage(const ReadNote &note)
{
    switch (note.kind) {
    case ReadNote::ByUnit:
        return tr("%1: column '%2' is read as %3 (%4) by its unit")
            .arg(lineName(note.sheet, note.line), text(note.text),
                 QLatin1String(columnName(note.column)),
                 QString::fromUtf8(chineseColumnName(note.column)));
    case ReadNote::SumRow:
        return tr("%1: skipped '%2', a row of sums")
            .arg(lineName(note.sheet, note.line), text(note.text));
    case ReadNote::Row:
        return rowNoteMessage(*note.rows);
    case ReadNote::NoResultCarried:
        return noResultNote(*note.rows);
    case ReadNote::Hidden:
        break;
    case ReadNote::SiteSpelling:
        return siteSpellingNote(*note.rows);
    }
    return hiddenRowsNote(*note.rows);
}

} // namespace planning
