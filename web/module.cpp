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
#include <sstream>
#include <string>
#include <vector>

#include "headers.h"
#include "planmodel.h"
#include "project.h"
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

// Enumerators go out as their integer values, so the page depends on their order: inserting or
// moving one in the headers changes what the page reads. No problem gives null.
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

// The problem is present even when it is null, while the counts appear only when the site has
// hardware, so the page must test for them.
std::string hardwareJson(const SitePlan &site)
{
    std::string out = "{\"problem\":" + problemJson(site.problem);
    if (site.hardware) {
        const sizing::Hardware &h = *site.hardware;
        // A partly filled array counts as one more: 3 full arrays and 2 partial data disks give 4
        // arrays. The usable size goes out as text, already formatted, unlike the counts.
        out += ",\"disks\":" + count(h.disks) + ",\"servers\":" + count(h.servers) +
               ",\"heads\":" + count(h.heads) + ",\"shelves\":" + count(h.shelves) +
               ",\"arrays\":" + count(h.fullArrays + (h.partialDataDisks ? 1 : 0)) +
               ",\"usable\":" + jsonText(sizing::fourDecimals(site.usableTB));
    }
    return out + "}";
}

// The terabytes go as a string so that the page shows the same four decimals as the library
// formats; the whole terabytes go as a number.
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
    // Hardware is planned only for a group without a problem, as it needs the capacity. The
    // hardware's own problem is nested inside its object, apart from the group's.
    const GroupPlan group = planGroup({rate, channels, days, cbr, hours});
    std::string out = "{\"problem\":" + problemJson(group.problem);
    if (!group.problem) {
        out += ",\"capacity\":" + capacityJson(group.capacity);
        const HardwareReading reading = readHardware({disk, bays, raid, head, shelves});
        out += ",\"hardware\":" + hardwareJson(planSite(group.capacity, reading));
    }
    // The reverse question: the days the arrays hold, at the same stream.
    Problem problem;
    // Keeps the first misread only, so the order of the calls below decides which field is
    // reported: with both the rate and the disk misread, the page hears of the rate. The reading
    // is handed back unchanged for use further down.
    const auto misread = [&](Field field, auto reading) {
        if (!problem && std::holds_alternative<Misread>(reading))
            problem = {Problem::Misread, field, std::get<Misread>(reading)};
        return reading;
    };
    const auto r = misread(Field::Rate, readRate(rate));
    const auto c = misread(Field::Channels, readChannels(channels));
    // A blank CBR counts as 100 and is not a misread. Both branches are spelled as the same
    // Reading type because the conditional operator needs a common one.
    const auto p =
        misread(Field::Cbr,
                trimmed(cbr).empty() ? Reading<std::uint64_t>(std::uint64_t{100}) : readCbr(cbr));
    // Blank hours count as 24, in the same way.
    const auto h =
        misread(Field::Hours, trimmed(hours).empty() ? Reading<std::uint64_t>(std::uint64_t{24})
                                                     : readHours(hours));
    const auto d = misread(Field::Disk, readDiskSize(disk));
    const auto b = misread(Field::Bays, readCount(bays));
    const auto l = misread(Field::Raid, readRaid(raid));
    const auto a = misread(Field::Arrays, readCount(arrays));
    // Without a misread the readings hold values, so the std::get<0> calls below cannot throw.
    // This test must stay ahead of them.
    if (!problem) {
        // Two steps can refuse: making a budget from the arrays, then finding the days it holds.
        // Both report the same field and why, so the refusal code alone tells them apart.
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
    // A non-null retentionProblem means there is no retention in the answer, and null means there
    // is one. It is independent of the first problem, so either question can be answered while the
    // other fails.
    return out + ",\"retentionProblem\":" + problemJson(problem) + "}";
}

// Formatting as the page's numbers come out, for the test of the fallback
// without to_chars.
std::string fourDecimals(double value) { return sizing::fourDecimals(value); }
std::string shortest(double value) { return shortestDecimal(value); }

// Gives a JSON array of two numbers, or null when kbpsAround has no pair for the text.
std::string around(std::string rate)
{
    const auto pair = kbpsAround(rate);
    return pair ? "[" + count(pair->first) + "," + count(pair->second) + "]" : "null";
}

// The start of a file should come from the page as a byte array: embind takes those bytes as they
// are, but encodes a JavaScript string as UTF-8 first.
std::string encodingOf(std::string start, bool atEnd)
{
    return encodingName(chooseEncoding(start, atEnd).encoding);
}

// The plan being edited, with the edits that take back the last ones.
struct Session {
    PlanModel model;
    // Two stacks with the newest step at the back. Each entry is the list of cell edits that
    // reverses one whole step, such as a paste over many cells.
    std::vector<std::vector<PlanModel::CellEdit>> undone, redone;
    // Set by edits, undo and redo; cleared by opening or saving a plan.
    bool modified = false;
};
// The single plan that the opening, showing, editing and saving calls share. Opening another
// replaces it along with its undo history.
Session session;

// A file's rows into a plan: the header found among the first rows, each
// row's cells under it (plain numbers taking the header's unit), the
// hardware of each site from the first row that gives it; rows of sums
// and the program's own site and total rows left out.
std::string openRows(const std::vector<std::vector<std::string>> &rows)
{
    // Index of the header row, tried from the first row on; the loop stops at the first row that
    // names the required columns without a problem.
    std::size_t at = 0;
    HeaderMatch match;
    for (; at < rows.size() && at < 10; ++at) {
        const std::vector<std::string_view> cells(rows[at].begin(), rows[at].end());
        match = matchHeader(cells);
        if (match.namesRequired() && match.problem == HeaderMatch::Problem::None)
            break;
    }
    // The loop ran out without a header. The problem and column reported are those of the last row
    // tried, and the session has not been touched, so the plan already open stays.
    if (at == rows.size() || at == 10)
        return "{\"error\":\"header\",\"problem\":" + std::to_string(int(match.problem)) +
               ",\"column\":" + std::to_string(int(match.column)) + "}";
    // Carried names and, further down, each group's carried cells are both taken in the order of
    // match.carried, which is what pairs a cell with its name.
    PlanModel::Contents contents;
    for (const std::size_t cell : match.carried)
        contents.carriedNames.push_back(rows[at][cell]);
    std::vector<std::string> sitesSeen;
    std::string site, buffer;
    for (std::size_t i = at + 1; i < rows.size(); ++i) {
        const auto &row = rows[i];
        // Rows may be shorter than the header; a cell past the end reads as empty.
        const auto cellOf = [&](std::size_t index) -> std::string {
            return index < row.size() ? std::string(trimmed(row[index])) : std::string();
        };
        // A row whose cells are all blank after trimming is skipped, including the empty last row
        // that openText leaves behind.
        bool any = false;
        for (const auto &cell : row)
            any = any || !trimmed(cell).empty();
        if (!any)
            continue;
        GroupInput group;
        for (std::size_t c = 0; c < columnCount; ++c)
            if (match.columnOf[c] >= 0)
                group.text[c] =
                    withUnit(cellOf(std::size_t(match.columnOf[c])), match.unit[c], buffer);
        // The program's own site and total rows, and rows of sums, are not groups.
        const std::string &kind = group.text[std::size_t(Column::Kind)];
        // This check must come before the site and hardware are read, or a total row would become
        // the current site for the rows after it.
        if (kind == "site" || kind == "total" ||
            isSumLabel(group.text[std::size_t(Column::Site)]) ||
            isSumLabel(group.text[std::size_t(Column::Group)]))
            continue;
        // The kind has served its purpose in the test above and is not kept in the group.
        group.text[std::size_t(Column::Kind)].clear();
        for (const std::size_t cell : match.carried)
            group.carried.push_back(cellOf(cell));
        // A row without a site name belongs, for its hardware, to the last site named above it.
        if (!nameText(group.text[std::size_t(Column::Site)]).empty())
            site = nameText(group.text[std::size_t(Column::Site)]);
        Texts hardware;
        bool given = false;
        for (const Column column : columnsOf(ColumnInfo::Hardware)) {
            hardware[std::size_t(column)] = group.text[std::size_t(column)];
            given = given || !group.text[std::size_t(column)].empty();
        }
        // The first row with any hardware field filled settles the whole set for its site. If a
        // site's rows give no disk, then one size, then another, the second row counts and the
        // third is ignored; blank fields are not filled from later rows.
        if (given && std::find(sitesSeen.begin(), sitesSeen.end(), site) == sitesSeen.end()) {
            sitesSeen.push_back(site);
            contents.hardware.emplace_back(site, hardware);
        }
        contents.groups.push_back(std::move(group));
    }
    // The undo lists go with the old plan, since their edits point at its cells. The contents are
    // moved from and must not be used afterwards.
    session.model.reset(std::move(contents));
    session.undone.clear();
    session.redone.clear();
    session.modified = false;
    // Counted from 1: a header in the first row gives 1.
    return "{\"headerLine\":" + count(at + 1) + "}";
}

// The bytes must come from the page as a byte array, since embind would encode a JavaScript string
// as UTF-8 and alter them.
std::string openWorkbook(std::string bytes)
{
    std::vector<std::vector<std::string>> rows;
    try {
        // Cells name their column from 0, so gaps are filled with empty texts: cells in columns 0
        // and 3 make a row of four. Taking the larger size keeps a row from shrinking if a lower
        // column comes later.
        readXlsx(bytes, {}, [&](std::uint64_t, const std::vector<XlsxCell> &cells) {
            auto &row = rows.emplace_back();
            for (const XlsxCell &cell : cells) {
                row.resize(std::max<std::size_t>(row.size(), cell.column + 1));
                row[cell.column] = cell.text;
            }
        });
    } catch (const XlsxRefusal &refusal) {
        // Returns before openRows, so a refused workbook leaves the open plan as it was.
        return "{\"error\":\"workbook\",\"code\":" + std::to_string(int(refusal.code)) +
               ",\"part\":" + jsonText(refusal.part) + "}";
    }
    return openRows(rows);
}

// Text already decoded to UTF-8: tab-separated when its first line holds a
// tab, else comma- or semicolon-separated, whichever the first line has more of.
std::string openText(std::string text)
{
    // Without a line break, find gives npos and the whole text is the first line.
    const std::string first = text.substr(0, text.find('\n'));
    const auto tally = [&](char c) { return std::count(first.begin(), first.end(), c); };
    // One tab is enough to choose tabs. A tie between semicolons and commas, or neither, gives the
    // comma.
    unsigned char delimiter = tally('\t') ? '\t' : tally(';') > tally(',') ? ';' : ',';
    // Starts with one empty row, because the field callback appends to the last row and needs one
    // to exist.
    struct Reading {
        std::vector<std::vector<std::string>> rows{1};
    } reading;
    csv_parser parser;
    csv_init(&parser, CSV_APPEND_NULL);
    csv_set_delim(&parser, delimiter);
    // libcsv takes plain function pointers, so these lambdas may capture nothing; the rows reach
    // them through the last argument of csv_parse and csv_fini.
    const auto field = [](void *data, std::size_t size, void *self) {
        static_cast<Reading *>(self)->rows.back().emplace_back(static_cast<char *>(data), size);
    };
    const auto record = [](int, void *self) { static_cast<Reading *>(self)->rows.emplace_back(); };
    csv_parse(&parser, text.data(), text.size(), field, record, &reading);
    // Delivers the last field and record when the text does not end in a line break. It must run
    // after csv_parse and before csv_free.
    csv_fini(&parser, field, record, &reading);
    csv_free(&parser);
    // Takes off the guard that saveCsv puts before some cells. The parser has already removed the
    // CSV quoting, the reverse of the order in which saveCsv adds the two.
    for (auto &row : reading.rows)
        for (auto &cell : row)
            cell = std::string(withoutFormulaGuard(cell));
    return openRows(reading.rows);
}

std::string siteJson(const PlanSite &site)
{
    std::string out = "{\"name\":" + jsonText(site.name) + ",\"hw\":[";
    for (const Column column : columnsOf(ColumnInfo::Hardware))
        out += jsonText(site.hardware[std::size_t(column)]) + ",";
    // Turns the last comma into the closing bracket. This needs at least one column, or the
    // opening bracket would be overwritten.
    out.back() = ']';
    out += ",\"groups\":" + count(site.sum.groups());
    out += ",\"refused\":" + count(site.sum.refusedGroups());
    // A site with a problem gets no capacity; the problem itself is inside the plan object.
    if (!site.plan.problem)
        out += ",\"capacity\":" + capacityJson(site.plan.total);
    return out + ",\"plan\":" + hardwareJson(site.plan) + "}";
}

// The project as the page shows it: the columns, the counts and the total.
std::string summary()
{
    const PlanModel &model = session.model;
    std::string out = "{\"columns\":[";
    // A carried column is shown with a plus sign before its name, which tells it from a key of the
    // program's own columns.
    for (const PlanModel::Slot &slot : model.columns())
        out += (slot.field ? jsonText(columnInfo(*slot.field).key)
                           : jsonText("+" + model.carriedNames()[slot.carried])) +
               ",";
    out.back() = ']';
    out +=
        ",\"rows\":" + count(model.groups().size()) + ",\"sites\":" + count(model.sites().size());
    const ProjectTotal &t = model.total();
    out += ",\"total\":{\"sites\":" + count(t.sites) +
           ",\"refusedSites\":" + count(t.refusedSites) + ",\"groups\":" + count(t.groups) +
           ",\"cameras\":" + count(t.cameras) + ",\"tooLarge\":" + (t.tooLarge ? "true" : "false");
    // The capacity and hardware sums are given only for a complete total; the counts before them
    // are always there.
    if (t.complete())
        out += ",\"capacity\":" + capacityJson(t.capacity) + ",\"disks\":" + count(t.disks) +
               ",\"servers\":" + count(t.servers) + ",\"heads\":" + count(t.heads) +
               ",\"shelves\":" + count(t.shelves);
    return out + "},\"modified\":" + (session.modified ? "true" : "false") +
           ",\"canUndo\":" + (session.undone.empty() ? "false" : "true") +
           ",\"canRedo\":" + (session.redone.empty() ? "false" : "true") + "}";
}

// The sites the page shows, with their plans.
std::string siteRows(std::size_t from, std::size_t count)
{
    // The parameter count hides the function count in here and in rows, so numbers must be written
    // by other functions such as siteJson.
    const auto &sites = session.model.sites();
    std::string out = "[";
    for (std::size_t site = from; site < sites.size() && site < from + count; ++site)
        out += siteJson(sites[site]) + ",";
    // Unlike the column lists, this one can be empty, as when from lies past the last site. Only a
    // real trailing comma is removed, and the result is then [].
    if (out.back() == ',')
        out.pop_back();
    return out + "]";
}

// The rows the page shows, with each row's capacity and its problem.
std::string rows(std::size_t from, std::size_t count)
{
    const PlanModel &model = session.model;
    std::string out = "[";
    for (std::size_t row = from; row < model.groups().size() && row < from + count; ++row) {
        const PlanGroup &group = model.groups()[row];
        out += "{\"cells\":[";
        for (std::size_t column = 0; column < model.columns().size(); ++column)
            out += jsonText(model.cell(row, column)) + ",";
        out.back() = ']';
        out += ",\"problem\":" + problemJson(group.plan.problem);
        // A row has either a capacity or a problem that is not null.
        if (!group.plan.problem)
            out += ",\"tb\":" + jsonText(sizing::fourDecimals(group.plan.capacity.terabytes));
        out += "},";
    }
    if (out.back() == ',')
        out.pop_back();
    return out + "]";
}

// Records a finished edit as one undo step. The redo steps are dropped because they were taken
// from the plan as it stood before this edit.
void edited(std::vector<PlanModel::CellEdit> undo)
{
    session.undone.push_back(std::move(undo));
    session.redone.clear();
    session.modified = true;
}

// A block of tab-separated text from a cell on, as a paste or typing gives
// it; rows past the end are added.
std::string setText(std::size_t row, std::size_t column, std::string text)
{
    // Starts with one row so that block.back() exists. Carriage returns are dropped, so both kinds
    // of line ending give the same block.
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
    // A final line break would add a row of one empty cell, so that row is removed: "a, tab, b,
    // newline, c, newline" gives two rows. The size test keeps an empty text as one empty cell,
    // which is how a cell is cleared.
    if (block.size() > 1 && block.back().size() == 1 && block.back()[0].empty())
        block.pop_back();
    std::vector<PlanModel::CellEdit> undo;
    session.model.paste(row, column, block, &undo);
    edited(std::move(undo));
    return summary();
}

// Undo and redo are the same move between the two stacks in opposite directions. With nothing to
// take back, the plan and its flags stay as they are.
std::string undoRedo(bool undo)
{
    auto &from = undo ? session.undone : session.redone;
    auto &to = undo ? session.redone : session.undone;
    if (!from.empty()) {
        std::vector<PlanModel::CellEdit> back;
        // While applying the step, setCells gathers the edits that reverse it, and those go on the
        // other stack. The step is popped only after use. Calling edited here instead would wipe
        // the redo steps.
        session.model.setCells(from.back(), &back);
        from.pop_back();
        to.push_back(std::move(back));
        session.modified = true;
    }
    return summary();
}

std::string undoEdit() { return undoRedo(true); }
std::string redoEdit() { return undoRedo(false); }

// The plan as a planning file has it: the group columns, each site's
// hardware on its first row, then the carried columns.
std::vector<std::string> header(bool chinese)
{
    // The names must follow the order in which fileRow puts its cells: field columns, hardware,
    // carried columns. A change to one needs the same change in the other.
    std::vector<std::string> names;
    const PlanModel &model = session.model;
    const auto name = [&](Column column) {
        names.emplace_back(chinese ? columnInfo(column).chinese : columnInfo(column).key);
    };
    for (const PlanModel::Slot &slot : model.columns())
        if (slot.field)
            name(*slot.field);
    for (const Column column : columnsOf(ColumnInfo::Hardware))
        name(column);
    for (const std::string &carried : model.carriedNames())
        names.push_back(carried);
    return names;
}

// The flags, one per site, are shared by the rows of one save and must start out false. Hardware
// is written at a site's first row only, which is enough for openRows to find it again.
std::vector<std::string> fileRow(std::size_t row, std::vector<bool> &siteWritten)
{
    const PlanModel &model = session.model;
    std::vector<std::string> cells;
    for (std::size_t column = 0; column < model.columns().size(); ++column)
        if (model.columns()[column].field)
            cells.emplace_back(model.cell(row, column));
    const std::size_t site = model.groups()[row].site;
    const bool first = !siteWritten[site];
    siteWritten[site] = true;
    // Later rows of the site get empty cells rather than none, so that the carried columns after
    // them stay under their headings.
    for (const Column column : columnsOf(ColumnInfo::Hardware))
        cells.push_back(first ? model.sites()[site].hardware[std::size_t(column)] : std::string());
    for (std::size_t column = 0; column < model.columns().size(); ++column)
        if (!model.columns()[column].field)
            cells.emplace_back(model.cell(row, column));
    return cells;
}

// The bytes last saved, which the page copies out.
std::string saved;

// Hands the page a view into the module's memory, not a copy. It holds only until saved changes or
// the memory grows, so the page must copy the bytes before calling the module again. Both ways of
// saving end here, so a refused workbook leaves the plan marked as modified.
emscripten::val savedBytes()
{
    session.modified = false;
    return emscripten::val(emscripten::typed_memory_view(
        saved.size(), reinterpret_cast<unsigned char *>(saved.data())));
}

// The plan as a planning file: CSV, UTF-8 with a byte-order mark so that
// Excel reads it so.
emscripten::val saveCsv(bool chinese)
{
    const PlanModel &model = session.model;
    std::string out = "\xEF\xBB\xBF";
    const auto line = [&](const std::vector<std::string> &cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The guard goes on before the quoting, so it ends up inside the quotes. Cells with a
            // comma, quote or line break are then quoted with inner quotes doubled: 5" x 2, new
            // becomes "5"" x 2, new".
            std::string cell = needsFormulaGuard(cells[i]) ? "'" + cells[i] : cells[i];
            if (cell.find_first_of(",\"\n\r") != std::string::npos) {
                std::string q = "\"";
                for (const char c : cell)
                    q += c == '"' ? std::string("\"\"") : std::string(1, c);
                cell = q + "\"";
            }
            out += (i ? "," : "") + cell;
        }
        out += "\r\n";
    };
    line(header(chinese));
    // Fresh flags for each save, so that the hardware is written again in each file.
    std::vector<bool> siteWritten(model.sites().size());
    for (std::size_t row = 0; row < model.groups().size(); ++row)
        line(fileRow(row, siteWritten));
    saved = std::move(out);
    return savedBytes();
}

// The plan as a planning workbook, written in the module's memory.
emscripten::val saveWorkbook(bool chinese)
{
    const PlanModel &model = session.model;
    const char *path = "/tmp/plan.xlsx";
    // The writer lives only inside this block, so it is finished and destroyed before the file is
    // read back.
    try {
        WorkbookWriter writer(path, "/tmp");
        writer.addSheet(chinese ? "摄像机分组" : "groups", header(chinese));
        std::vector<bool> siteWritten(model.sites().size());
        for (std::size_t row = 0; row < model.groups().size(); ++row) {
            std::vector<SheetCell> cells;
            for (std::string &text : fileRow(row, siteWritten))
                cells.push_back(SheetCell::ofText(std::move(text)));
            writer.addRow(cells);
        }
        writer.finish();
    } catch (const XlsxWriteRefusal &refusal) {
        // A refusal gives the page a number instead of bytes, so it must check which it got. The
        // bytes saved before are left alone.
        return emscripten::val(int(refusal.code));
    }
    std::ifstream file(path, std::ios::binary);
    // Replaces the bytes of the last save, which ends any view of them that the page still holds.
    // The file can then be removed, as saved has its own copy.
    saved.assign(std::istreambuf_iterator<char>(file), {});
    std::remove(path);
    return savedBytes();
}

} // namespace

// The names in quotes are what the page calls, and some differ from the C++ ones, such as sites,
// undo and shortestDecimal. Renaming a function here is harmless to the page; changing its quoted
// name is not.
EMSCRIPTEN_BINDINGS(storage_planner)
{
    using namespace emscripten;
    function("calculate", &calculate);
    function("fourDecimals", &fourDecimals);
    function("shortestDecimal", &shortest);
    function("numberText", &numberText);
    function("encodingOf", &encodingOf);
    function("kbpsAround", &around);
    function("openWorkbook", &openWorkbook);
    function("openText", &openText);
    function("summary", &summary);
    function("rows", &rows);
    function("sites", &siteRows);
    function("setText", &setText);
    function("undo", &undoEdit);
    function("redo", &redoEdit);
    function("saveCsv", &saveCsv);
    function("saveWorkbook", &saveWorkbook);
}
