// The page's WebAssembly module: the planning library behind whole
// operations, each one call from the page. Answers are JSON text, worded
// nowhere here: a refusal is a code with what its message names, and the
// page words it from the catalogues.
#include <emscripten/bind.h>

#include <csv.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "datecells.h"
#include "editing.h"
#include "headers.h"
#include "planmodel.h"
#include "plansheets.h"
#include "planwriting.h"
#include "project.h"
#include "projectinfo.h"
#include "rowreader.h"
#include "sizing.h"
#include "textencoding.h"
#include "values.h"
#include "workbookwriter.h"
#include "xlsxreader.h"

using namespace planning;

namespace {

std::string jsonText(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else
            out += c;
    }
    return out + '"';
}

std::string problemJson(const Problem &problem)
{
    if (!problem)
        return "null";
    return "{\"kind\":" + std::to_string(int(problem.kind)) +
           ",\"field\":" + std::to_string(int(problem.field)) +
           ",\"why\":" + std::to_string(int(problem.why)) +
           ",\"refusal\":" + std::to_string(int(problem.refusal)) + "}";
}

std::string count(std::uint64_t n) { return std::to_string(n); }

std::string hardwareJson(const SitePlan &site)
{
    std::string out = "{\"problem\":" + problemJson(site.problem);
    if (site.hardware) {
        const sizing::Hardware &h = *site.hardware;
        out += ",\"disks\":" + count(h.disks) + ",\"servers\":" + count(h.servers) +
               ",\"heads\":" + count(h.heads) + ",\"shelves\":" + count(h.shelves) +
               ",\"arrays\":" + count(h.fullArrays + (h.partialDataDisks ? 1 : 0)) +
               ",\"usable\":" + jsonText(sizing::fourDecimals(site.usableTB));
    }
    return out + "}";
}

std::string capacityJson(const sizing::Capacity &capacity)
{
    return "{\"tb\":" + jsonText(sizing::fourDecimals(capacity.terabytes)) +
           ",\"whole\":" + count(capacity.wholeTerabytes) + "}";
}

// The calculator's form: the capacity of rate, channels, days, CBR and
// hours; the hardware for it; the days that a number of such arrays holds.
std::string calculate(std::string rate, std::string channels, std::string days, std::string cbr,
                      std::string hours, std::string disk, std::string bays, std::string raid,
                      std::string head, std::string shelves, std::string arrays)
{
    const GroupPlan group = planGroup({rate, channels, days, cbr, hours});
    std::string out = "{\"problem\":" + problemJson(group.problem);
    if (!group.problem) {
        out += ",\"capacity\":" + capacityJson(group.capacity);
        const HardwareReading reading = readHardware({disk, bays, raid, head, shelves});
        out += ",\"hardware\":" + hardwareJson(planSite(group.capacity, reading));
    }
    // The reverse question: the days the arrays hold, at the same stream.
    Problem problem;
    const auto misread = [&](Field field, auto reading) {
        if (!problem && std::holds_alternative<Misread>(reading))
            problem = {Problem::Misread, field, std::get<Misread>(reading)};
        return reading;
    };
    const auto r = misread(Field::Rate, readRate(rate));
    const auto c = misread(Field::Channels, readChannels(channels));
    const auto p =
        misread(Field::Cbr,
                trimmed(cbr).empty() ? Reading<std::uint64_t>(std::uint64_t{100}) : readCbr(cbr));
    const auto h =
        misread(Field::Hours, trimmed(hours).empty() ? Reading<std::uint64_t>(std::uint64_t{24})
                                                     : readHours(hours));
    const auto d = misread(Field::Disk, readDiskSize(disk));
    const auto b = misread(Field::Bays, readCount(bays));
    const auto l = misread(Field::Raid, readRaid(raid));
    const auto a = misread(Field::Arrays, readCount(arrays));
    if (!problem) {
        const auto budget =
            sizing::arraysBudget(std::get<0>(d), std::get<0>(b), std::get<0>(l), std::get<0>(a));
        if (!budget)
            problem = {Problem::Refused, Field::Rate, Misread::NotOfForm, budget.refusal()};
        else if (const auto kept = sizing::retentionDays(std::get<0>(r), std::get<0>(c),
                                                         std::get<0>(p), *budget, std::get<0>(h)))
            out += ",\"retention\":" + count(*kept);
        else
            problem = {Problem::Refused, Field::Rate, Misread::NotOfForm, kept.refusal()};
    }
    return out + ",\"retentionProblem\":" + problemJson(problem) + "}";
}

// Formatting as the page's numbers come out, for the test of the fallback
// without to_chars.
std::string fourDecimals(double value) { return sizing::fourDecimals(value); }
std::string shortest(double value) { return shortestDecimal(value); }

std::string around(std::string rate)
{
    const auto pair = kbpsAround(rate);
    return pair ? "[" + count(pair->first) + "," + count(pair->second) + "]" : "null";
}

// An encoding chosen, as the page takes it: its name, its reason's code
// and whether the start may be GB18030 too.
std::string choiceJson(const EncodingChoice &choice)
{
    return "{\"encoding\":" + jsonText(encodingName(choice.encoding)) +
           ",\"reason\":" + std::to_string(int(choice.reason)) +
           ",\"gb18030Too\":" + (choice.gb18030Too ? "true" : "false") + "}";
}

// The encoding of a text file from its start, why, by the reason's code,
// and whether the page should decode the start as GB18030 too and ask
// readingChoice.
std::string encodingOf(std::string start, bool atEnd)
{
    return choiceJson(chooseEncoding(start, atEnd));
}

// The choice between a start's readings as UTF-8 (its bytes) and as
// GB18030 (the text the browser decoded).
std::string readingChoice(std::string start, std::string asGb18030)
{
    return choiceJson(chooseReading(start, asGb18030));
}

// How the file in hand was read: the user's choices (a field's key, or
// nothing for a column of the user's own, by a column's letters; whether
// hidden rows are left out), what the reader made of them as the page shows
// it, and the steps undo held when it was read: more steps since then are
// edits that a reading again would not have.
struct Reading {
    std::vector<std::pair<std::string, std::string>> maps;
    bool skipHidden = false;
    std::string json;
    std::size_t steps = 0;
};

// A plan with how it was read.
struct Snapshot {
    PlanModel model;
    Reading reading;
};

// The file the plan was read from (a workbook's bytes, or a text decoded to
// UTF-8) to read again, and how each plan the editing session has held was
// read, by the plan's number.
struct File {
    bool haveFile = false, workbook = false;
    std::string file;
    std::map<std::uint64_t, Reading> readings;
    Reading &reading() { return readings[editing().planNumber()]; }
};
File session;

// The columns the user chose to read otherwise, as the reader takes them.
std::vector<ColumnMap> columnMaps(const Reading &reading)
{
    std::vector<ColumnMap> maps;
    for (const auto &[letters, key] : reading.maps)
        maps.push_back({letters, key.empty() ? std::nullopt : columnNamed(key)});
    return maps;
}

std::string readingJson(const ReadingPlan &reading)
{
    std::string out = "{\"headerLine\":" + count(reading.headerLine) + ",\"columns\":[";
    for (const ReadingPlan::ColumnNote &note : reading.columns)
        out += "{\"header\":" + jsonText(note.header) + ",\"how\":" + count(int(note.how)) +
               ",\"column\":" + (note.column ? jsonText(columnInfo(*note.column).key) : "null") +
               ",\"unit\":" + jsonText(note.unit) + ",\"daysEach\":" + count(note.daysEach) + "},";
    if (out.back() == ',')
        out.pop_back();
    out += "],\"rows\":[";
    for (const ReadingPlan::RowNote &note : reading.rows)
        out += "{\"line\":" + count(note.line) + ",\"last\":" + count(note.lastLine) +
               ",\"why\":" + count(note.why) + ",\"text\":" + jsonText(note.text) +
               ",\"other\":" + jsonText(note.other) + ",\"otherLine\":" + count(note.otherLine) +
               ",\"column\":" + jsonText(columnInfo(note.column).key) +
               ",\"fields\":" + count(note.fields) +
               ",\"headerFields\":" + count(note.headerFields) + "},";
    if (out.back() == ',')
        out.pop_back();
    out += "],\"merged\":[";
    for (const XlsxMerge &m : reading.merged)
        out += "[" + count(m.firstRow) + "," + count(m.lastRow) + "," + count(m.firstColumn) + "," +
               count(m.lastColumn) + "],";
    if (out.back() == ',')
        out.pop_back();
    return out + "]}";
}

// Why a workbook was not read, as the page words it.
std::string workbookRefusalJson(const XlsxRefusal &refusal)
{
    return "{\"error\":\"workbook\",\"code\":" + count(refusal.code) +
           ",\"part\":" + jsonText(refusal.part) + ",\"row\":" + count(refusal.row) +
           ",\"limit\":" + count(refusal.limit) + ",\"limitMiB\":" + count(refusal.limit >> 20) +
           "}";
}

// Why a file was not read, as the page words it; for a header not found in
// a workbook, the sheet read and the others it has.
std::string refusalJson(const ReadRefusal &refusal, const XlsxSheets *sheets = nullptr)
{
    std::string others = sheets ? otherSheets(*sheets) : std::string();
    if (!others.empty())
        others = ",\"sheet\":" + jsonText(sheets->read) + ",\"others\":" + jsonText(others);
    return "{\"error\":\"read\",\"kind\":" + count(refusal.kind) + others +
           ",\"line\":" + count(refusal.line) + ",\"problem\":" + count(int(refusal.problem)) +
           ",\"column\":" + jsonText(columnInfo(refusal.column).key) +
           ",\"chinese\":" + jsonText(columnInfo(refusal.column).chinese) +
           ",\"columns\":" + jsonText(acceptedColumns()) + ",\"text\":" + jsonText(refusal.text) +
           ",\"letters\":" + jsonText(columnLetters(refusal.cell)) +
           ",\"otherLetters\":" + jsonText(columnLetters(refusal.otherCell)) +
           ",\"other\":" + jsonText(refusal.otherText) +
           ",\"ownColumn\":" + (refusal.ownColumn ? "true" : "false") +
           ",\"searched\":" + count(refusal.searched) +
           ",\"limitMiB\":" + count(refusal.limit >> 20) + "}";
}

// The limits the page's messages name, as the library holds them: the
// largest count (as text, past what a JavaScript number holds exactly), the
// characters of a cell, the fields of a text line, the groups of a workbook.
std::string limits()
{
    return "{\"largestCount\":" + jsonText(std::to_string(UINT64_MAX)) +
           ",\"cellCharacters\":" + count(cellCharacterLimit) +
           ",\"fieldLimit\":" + count(fieldLimit) + ",\"sheetGroups\":" + count(sheetGroups) +
           ",\"sheetRows\":" + count(XlsxLimits().rows) +
           ",\"formatCharacters\":" + count(XlsxLimits().formatCharacters) +
           ",\"textMiB\":" + count(XlsxLimits().textBytes >> 20) + "}";
}

// A file's rows read by the planning library's reader, as storage-plan
// batch and the planner read them, into a plan with how it was read: the
// header found among the first rows and read with the user's maps, plain
// numbers taking the header's unit, merged ranges filling their cells, rows
// of sums, the program's own rows and, when asked, hidden rows left out.
struct Opening {
    PlanModel::Contents contents;
    RowReader reader;
    Snapshot &read;

    explicit Opening(Snapshot &into)
        : reader(
              [this](BatchRow &row) { addReadRow(contents, row); },
              [this](const std::vector<std::string> &carried) { contents.carriedNames = carried; }),
          read(into)
    {
        reader.setColumnMaps(columnMaps(read.reading));
        reader.setSkipHidden(read.reading.skipHidden);
    }

    // The plan read, and how the file was read; nothing to refuse.
    std::string finish(ProjectInfo project)
    {
        reader.finish();
        contents.project = std::move(project);
        read.model.reset(std::move(contents));
        read.reading.json = readingJson(reader.readingPlan());
        return {};
    }
};

std::string readWorkbook(const std::string &bytes, Snapshot &into)
{
    Opening opening(into);
    XlsxLayout layout;
    XlsxSheets sheets;
    bool begun = false;
    try {
        readXlsx(
            bytes, {},
            [&](std::uint64_t line, const std::vector<XlsxCell> &cells) {
                if (!std::exchange(begun, true))
                    opening.reader.setWorkbook(std::move(layout.merges));
                opening.reader.takeWorkbookRow(line, cells, sheets.date1904, layout.hidden);
            },
            {}, &sheets, &layout);
        return opening.finish(projectInfo(sheets.properties));
    } catch (const XlsxRefusal &refusal) {
        return workbookRefusalJson(refusal);
    } catch (const ReadRefusal &refusal) {
        return refusalJson(refusal, opening.reader.haveHeader() ? nullptr : &sheets);
    }
}

// Whether a file is read as a workbook, by its name and first bytes.
bool isWorkbook(std::string name, std::string start) { return isWorkbookFile(name, start); }

// Why an Excel 97-2003 or WPS workbook is not read, as a workbook's refusal;
// empty for any other file.
std::string compoundFile(std::string bytes)
{
    if (!beginsAsCompoundFile(bytes))
        return {};
    return workbookRefusalJson(XlsxRefusal(holdsEncryptionInfo(bytes) ? XlsxRefusal::Encrypted
                                                                      : XlsxRefusal::CompoundFile));
}

// Text already decoded to UTF-8, its delimiter the one the first line that
// shows one holds most of, as storage-plan finds it. Each record's line
// counts blank lines and line breaks in quoted cells, a CR LF pair as one.
std::string readText(const std::string &text, Snapshot &into)
{
    unsigned char delimiter = ',';
    for (std::size_t start = 0, lines = 0; start < text.size() && lines < RowReader::headerRows;
         ++lines) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line(text.data() + start, end - start);
        if (line.find_first_of(",\t;") != std::string_view::npos ||
            lines + 1 == RowReader::headerRows) {
            delimiter = static_cast<unsigned char>(findDelimiter(line));
            break;
        }
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    struct Record {
        std::uint64_t line = 1;
        std::vector<std::string> cells;
    };
    struct Reading {
        std::vector<Record> rows{1};
        std::uint64_t breaks = 0;        // in the record's cells
        std::uint64_t lastFieldLine = 0; // where the record's last field ended
        bool afterCr = false;
        std::uint64_t tooWide = 0; // the line of a record of more fields than a sheet has
    } reading;
    csv_parser parser;
    csv_init(&parser, CSV_APPEND_NULL | CSV_REPALL_NL);
    csv_set_delim(&parser, delimiter);
    const auto field = [](void *data, std::size_t size, void *self) {
        auto &r = *static_cast<Reading *>(self);
        const char *cell = static_cast<char *>(data);
        if (r.tooWide != 0)
            return;
        if (r.rows.back().cells.size() >= fieldLimit) {
            r.tooWide = r.rows.back().line;
            return;
        }
        r.breaks += std::uint64_t(std::count(cell, cell + size, '\n'));
        r.rows.back().cells.emplace_back(cell, size);
        r.lastFieldLine = r.rows.back().line + r.breaks;
    };
    const auto record = [](int end, void *self) {
        auto &r = *static_cast<Reading *>(self);
        const bool lf = end == '\n' && r.afterCr && r.rows.back().cells.empty();
        r.afterCr = end == '\r';
        if (lf)
            return;
        const std::uint64_t next = r.rows.back().line + 1 + std::exchange(r.breaks, 0);
        r.rows.emplace_back().line = next;
    };
    csv_parse(&parser, text.data(), text.size(), field, record, &reading);
    // Strict only at the end, as storage-plan reads: a quoted field still
    // open there refuses the file.
    csv_set_opts(&parser, CSV_APPEND_NULL | CSV_REPALL_NL | CSV_STRICT | CSV_STRICT_FINI);
    const bool open = csv_fini(&parser, field, record, &reading) != 0;
    csv_free(&parser);
    if (reading.tooWide != 0)
        return refusalJson(ReadRefusal(ReadRefusal::TooManyFields, reading.tooWide));
    if (open)
        return refusalJson(ReadRefusal(ReadRefusal::UnclosedQuote, reading.rows.back().cells.empty()
                                                                       ? reading.rows.back().line
                                                                       : reading.lastFieldLine));
    Opening opening(into);
    opening.reader.setTextDelimiter(char(delimiter));
    try {
        std::vector<std::string_view> cells;
        for (const Record &row : reading.rows) {
            cells.assign(row.cells.begin(), row.cells.end());
            std::size_t used = cells.size();
            while (used > 0 && nameText(cells[used - 1]).empty())
                --used;
            opening.reader.take(row.line, cells, used);
        }
        return opening.finish({});
    } catch (const ReadRefusal &refusal) {
        return refusalJson(refusal);
    }
}

// A reason of the reading's own, as the page words it.
std::string readingReasonJson(const RowReason &reason)
{
    const char *kind = reason.kind == RowReason::LabelNotSum    ? "labelNotSum"
                       : reason.kind == RowReason::SumDisagrees ? "sumDisagrees"
                       : reason.kind == RowReason::Disagrees    ? "disagrees"
                       : reason.kind == RowReason::NoResult     ? "noResult"
                       : reason.kind == RowReason::ShownRounded ? "shownRounded"
                       : reason.kind == RowReason::DotThousands ? "dotThousands"
                                                                : "extraFields";
    const std::optional<Field> field = columnInfo(reason.column).option;
    return std::string("{\"kind\":\"") + kind + "\",\"first\":" + count(reason.first) +
           ",\"second\":" + count(reason.second) + ",\"text\":" + jsonText(reason.text) +
           ",\"other\":" + jsonText(reason.other) +
           ",\"column\":" + jsonText(columnInfo(reason.column).key) +
           ",\"field\":" + (field ? count(std::uint64_t(*field)) : std::string("null")) + "}";
}

// A group's problem; a row the reading refused says why.
std::string groupProblemJson(const PlanGroup &group)
{
    std::string out = problemJson(group.plan.problem);
    if (group.input.held.empty())
        return out;
    out.pop_back();
    out += ",\"held\":[";
    for (const RowReason &reason : group.input.held)
        out += readingReasonJson(reason) + ",";
    out.back() = ']';
    return out + "}";
}

std::string siteJson(const PlanSite &site)
{
    std::string out = "{\"name\":" + jsonText(site.name) + ",\"hw\":[";
    for (const Column column : columnsOf(ColumnInfo::Hardware))
        out += jsonText(site.hardware[std::size_t(column)]) + ",";
    out.back() = ']';
    // The choices the hardware's RAID and head cells read as, by index.
    const auto raid = readRaid(site.hardware[std::size_t(Column::Raid)]);
    const auto head = readHead(site.hardware[std::size_t(Column::Head)]);
    if (const auto *level = std::get_if<sizing::Raid>(&raid))
        out += ",\"raid\":" + count(int(*level));
    if (const auto *kind = std::get_if<sizing::Head>(&head))
        out += ",\"head\":" + count(int(*kind));
    out += ",\"groups\":" + count(site.sum.groups());
    out += ",\"refused\":" + count(site.sum.refusedGroups());
    if (!site.plan.problem)
        out += ",\"capacity\":" + capacityJson(site.plan.total);
    std::string plan = hardwareJson(site.plan);
    if (const RowReason *held = editing().plan().heldSite(site.name)) {
        const std::size_t end = plan.find('}'); // the problem's object
        plan.insert(end, ",\"held\":[" + readingReasonJson(*held) + "]");
    }
    return out + ",\"plan\":" + plan + "}";
}

} // namespace

// The project as the page shows it: the columns, the counts and the total.
std::string summary()
{
    const Session &edits = editing();
    const PlanModel &model = edits.plan();
    std::string out = "{\"columns\":[";
    for (const PlanModel::Slot &slot : model.columns())
        out += (slot.field ? jsonText(columnInfo(*slot.field).key)
                           : jsonText("+" + model.carriedNames()[slot.carried])) +
               ",";
    out.back() = ']';
    out += ",\"rows\":" + count(model.groups().size()) + ",\"shown\":" + count(edits.shownCount()) +
           ",\"sites\":" + count(model.sites().size());
    const ProjectTotal &t = model.total();
    out += ",\"total\":{\"sites\":" + count(t.sites) +
           ",\"refusedSites\":" + count(t.refusedSites) + ",\"groups\":" + count(t.groups) +
           ",\"cameras\":" + count(t.cameras) + ",\"tooLarge\":" + (t.tooLarge ? "true" : "false");
    if (t.complete())
        out += ",\"capacity\":" + capacityJson(t.capacity) + ",\"disks\":" + count(t.disks) +
               ",\"servers\":" + count(t.servers) + ",\"heads\":" + count(t.heads) +
               ",\"shelves\":" + count(t.shelves);
    return out + "},\"modified\":" + (modified() ? "true" : "false") +
           ",\"canUndo\":" + (edits.canUndo() ? "true" : "false") +
           ",\"canRedo\":" + (edits.canRedo() ? "true" : "false") +
           ",\"reading\":" + count(edits.planNumber()) + "}";
}

namespace {

// The sites the page shows, with their plans.
std::string siteRows(std::size_t from, std::size_t count)
{
    const auto &sites = editing().plan().sites();
    std::string out = "[";
    for (std::size_t site = from; site < sites.size() && site < from + count; ++site)
        out += siteJson(sites[site]) + ",";
    if (out.back() == ',')
        out.pop_back();
    return out + "]";
}

// The rows the page shows, with each row's capacity and its problem.
std::string rows(std::size_t from, std::size_t count)
{
    const Session &edits = editing();
    const PlanModel &model = edits.plan();
    std::string out = "[";
    for (std::size_t shown = from; shown < edits.shownCount() && shown < from + count; ++shown) {
        const std::size_t row = edits.planRow(shown);
        const PlanGroup &group = model.groups()[row];
        out += "{\"row\":" + std::to_string(row) + ",\"cells\":[";
        for (std::size_t column = 0; column < model.columns().size(); ++column)
            out += jsonText(model.cell(row, column)) + ",";
        out.back() = ']';
        out += ",\"problem\":" + groupProblemJson(group);
        if (!group.plan.problem)
            out += ",\"tb\":" + jsonText(sizing::fourDecimals(group.plan.capacity.terabytes));
        out += "},";
    }
    if (out.back() == ',')
        out.pop_back();
    return out + "]";
}

// A block of tab-separated text from a shown cell on, as a paste or typing
// gives it.
std::string setText(std::size_t row, std::size_t column, std::string text)
{
    std::vector<std::vector<std::string>> block(1);
    std::string cell;
    for (const char c : text) {
        if (c == '\t' || c == '\n') {
            block.back().push_back(cell);
            cell.clear();
            if (c == '\n')
                block.emplace_back();
        } else if (c != '\r')
            cell += c;
    }
    block.back().push_back(cell);
    return pasteGrid(row, column, block);
}

// The file's rows as the choices read them into a plan, or why not.
std::string readFile(const std::string &file, bool workbook, Snapshot &into)
{
    return workbook ? readWorkbook(file, into) : readText(file, into);
}

// A file opened in place of the plan, its edits forgotten with the plan.
// While the plan has changes that are not saved it is not opened unless
// told to: the answer is that the page asks the user first.
std::string open(std::string file, bool workbook, bool discard)
{
    if (modified() && !discard)
        return "{\"ask\":\"open\"}";
    Snapshot read;
    if (std::string refusal = readFile(file, workbook, read); !refusal.empty())
        return refusal;
    editing().open(std::move(read.model));
    session.readings.clear();
    session.reading() = std::move(read.reading);
    session.haveFile = true;
    session.workbook = workbook;
    session.file = std::move(file);
    setModified(false);
    return summary();
}

std::string openWorkbook(std::string bytes, bool discard)
{
    return open(std::move(bytes), true, discard);
}
std::string openText(std::string text, bool discard)
{
    return open(std::move(text), false, discard);
}

// The file in hand read again with other choices in place of the plan, as
// one step: undo puts back the plan before it, edits and all. Edits made
// since the file was read are not in the file: unless told to, a plan with
// them is not read again, and the answer is that the page asks the user
// first. A reading refused leaves the plan and the choices as they were.
std::string readAgain(Reading choices, bool discard)
{
    if (!session.haveFile)
        return summary();
    if (editing().steps() != session.reading().steps && !discard)
        return "{\"ask\":\"reread\"}";
    Snapshot read;
    read.reading = std::move(choices);
    if (std::string refusal = readFile(session.file, session.workbook, read); !refusal.empty())
        return refusal;
    read.reading.steps = editing().steps() + 1;
    editing().replace(std::move(read.model));
    session.reading() = std::move(read.reading);
    return summary();
}

// The choices the file was read with, to change one.
Reading choicesOf(const Reading &reading)
{
    Reading choices;
    choices.maps = reading.maps;
    choices.skipHidden = reading.skipHidden;
    return choices;
}

// A column read as a field, by its key, or as the user's own column (no key).
std::string readColumnAs(std::string letters, std::string key, bool discard)
{
    Reading choices = choicesOf(session.reading());
    const auto at = std::find_if(choices.maps.begin(), choices.maps.end(),
                                 [&](const auto &map) { return map.first == letters; });
    if (at != choices.maps.end())
        at->second = std::move(key);
    else
        choices.maps.emplace_back(std::move(letters), std::move(key));
    return readAgain(std::move(choices), discard);
}

// The rows hidden in the sheet left out, or planned.
std::string readHiddenRows(bool skip, bool discard)
{
    Reading choices = choicesOf(session.reading());
    choices.skipHidden = skip;
    return readAgain(std::move(choices), discard);
}

// How the plan's file was read, with whether hidden rows were left out;
// null before a file is read.
std::string reading()
{
    if (!session.haveFile)
        return "null";
    const Reading &read = session.reading();
    return std::string("{\"skipHidden\":") + (read.skipHidden ? "true," : "false,") +
           read.json.substr(1);
}

// The bytes last saved, which the page copies out.
std::string saved;

emscripten::val savedBytes()
{
    setModified(false);
    return emscripten::val(emscripten::typed_memory_view(
        saved.size(), reinterpret_cast<unsigned char *>(saved.data())));
}

// The plan as a planning file, as the planner writes it: CSV, UTF-8 with a
// byte-order mark so that Excel reads it so.
emscripten::val saveCsv(bool chinese)
{
    saved = "\xEF\xBB\xBF";
    eachPlanningFileRecord(editing().plan(), chinese, ',',
                           [](std::string_view record) { saved += record; });
    return savedBytes();
}

// A refused row's reasons for the page to word: each problem with the
// texts its message gives for the fields.
std::string reasonsJson(const BatchRow &row)
{
    std::string out = "{\"reasons\":[";
    const auto problem = [&](const char *kind, const Problem &p) {
        out += std::string("{\"kind\":\"") + kind + "\",\"problem\":" + problemJson(p) + "},";
    };
    for (const RowReason &reason : row.reasons) {
        if (reason.kind == RowReason::Values) {
            for (const Problem &p : groupProblems(row.values()))
                if (!row.saidByCell(p))
                    problem("plan", p);
        } else if (reason.kind == RowReason::Plan) {
            if (!row.saidByCell(reason.problem))
                problem("plan", reason.problem);
        } else if (readingReason(reason)) {
            out += readingReasonJson(reason) + ",";
        } else {
            out += "{\"kind\":\"" +
                   std::string(reason.kind == RowReason::GroupRefused   ? "groupRefused"
                               : reason.kind == RowReason::SitesRefused ? "sitesRefused"
                                                                        : "totalTooLarge") +
                   "\",\"first\":" + count(reason.first) + "},";
        }
    }
    if (out.back() == ',')
        out.back() = ']';
    else
        out += ']';
    out += ",\"values\":[";
    for (int field = 0; field <= int(Field::Hours); ++field)
        out += jsonText(row.valueOf(Field(field))) + ",";
    out.back() = ']';
    return out + "}";
}

// The plan as the planning workbook the planner saves: the groups with
// their results, the sites sheet and the total, refused rows worded by
// the page's words.
emscripten::val saveWorkbook(bool chinese, emscripten::val words)
{
    const PlanModel &model = editing().plan();
    const char *path = "/tmp/plan.xlsx";
    try {
        WorkbookWriter writer(path, "/tmp");
        writer.setProjectInfo(model.projectInfo());
        PlanSheets sheets(writer, chinese);
        sheets.start(model.carriedNames());
        eachBatchRow(
            model, [&](const BatchRow &row) { return words(reasonsJson(row)).as<std::string>(); },
            [&](const BatchRow &row) { sheets.add(row); });
        sheets.finish();
    } catch (const XlsxWriteRefusal &refusal) {
        std::remove(path);
        return emscripten::val(int(refusal.code));
    }
    std::ifstream file(path, std::ios::binary);
    saved.assign(std::istreambuf_iterator<char>(file), {});
    std::remove(path);
    return savedBytes();
}

} // namespace

EMSCRIPTEN_BINDINGS(storage_planner)
{
    using namespace emscripten;
    function("calculate", &calculate);
    function("fourDecimals", &fourDecimals);
    function("shortestDecimal", &shortest);
    function("numberText", &numberText);
    function("encodingOf", &encodingOf);
    function("readingChoice", &readingChoice);
    function("kbpsAround", &around);
    function("limits", &limits);
    function("openWorkbook", &openWorkbook);
    function("openText", &openText);
    function("readColumnAs", &readColumnAs);
    function("readHiddenRows", &readHiddenRows);
    function("reading", &reading);
    function("compoundFile", &compoundFile);
    function("isWorkbook", &isWorkbook);
    function("summary", &summary);
    function("rows", &rows);
    function("sites", &siteRows);
    function("setText", &setText);
    function("saveCsv", &saveCsv);
    function("saveWorkbook", &saveWorkbook);
}
