// The page's WebAssembly module: the planning library behind whole
// operations, each one call from the page. Answers are JSON text; a refusal
// comes with its words from the wording table (words.cpp), which the page
// fills from its catalogue.
#include <emscripten/bind.h>

#include <nlohmann/json.hpp>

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
#include "readingwords.h"
#include "rowreader.h"
#include "sizing.h"
#include "textencoding.h"
#include "textrows.h"
#include "values.h"
#include "workbookwriter.h"
#include "xlsxreader.h"

#include "clipboard.h"
#include "json.h"
#include "pagewords.h"

using namespace planning;
using nlohmann::json;

namespace {

// A problem with its words; valueOf gives the text of a field it names,
// held the reasons of a row the reading refused.
std::string problemJson(const Problem &problem, const ValueOf &valueOf,
                        const std::vector<RowReason> &held = {})
{
    if (!problem)
        return "null";
    const Words words = problem.kind == Problem::Held && !held.empty()
                            ? heldWords(held)
                            : problemWords(problem, Naming::Column, valueOf);
    return "{\"kind\":" + std::to_string(int(problem.kind)) + ",\"words\":" + wordsJson(words) +
           "}";
}

std::string count(std::uint64_t n) { return std::to_string(n); }

// An object's members, to write among others.
std::string members(const json &object)
{
    const std::string text = object.dump();
    return text.substr(1, text.size() - 2);
}

// A capacity under the command line's keys.
json capacityJson(const sizing::Capacity &capacity)
{
    return {{"capacity_tb", sizing::fourDecimals(capacity.terabytes)},
            {"capacity_tb_whole", capacity.wholeTerabytes}};
}

// A site's hardware under the command line's keys, arrays being the
// servers bought; raid_arrays counts its RAID arrays, a last one that is
// not full among them.
std::string hardwareJson(const SitePlan &site, const ValueOf &valueOf,
                         const std::vector<RowReason> &held = {})
{
    std::string out = "{\"problem\":" + problemJson(site.problem, valueOf, held);
    if (site.hardware) {
        const sizing::Hardware &h = *site.hardware;
        out += "," + members({{"disks", h.disks},
                              {"arrays", h.servers},
                              {"heads", h.heads},
                              {"shelves", h.shelves},
                              {"raid_arrays", h.fullArrays + (h.partialDataDisks ? 1 : 0)},
                              {"usable_tb", sizing::fourDecimals(site.usableTB)}});
    }
    return out + "}";
}

// Formatting as the page's numbers come out, for the test of the fallback
// without to_chars.
std::string fourDecimals(double value) { return sizing::fourDecimals(value); }
std::string shortest(double value) { return shortestDecimal(value); }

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
        out +=
            "{\"header\":" + jsonText(note.header) + ",\"how\":" + wordsJson(columnHowWords(note)) +
            ",\"choosable\":" + (columnChoosable(note) ? "true" : "false") +
            ",\"column\":" + (note.column ? jsonText(columnInfo(*note.column).key) : "null") + "},";
    if (out.back() == ',')
        out.pop_back();
    const bool hidden = std::any_of(reading.rows.begin(), reading.rows.end(), [](const auto &note) {
        return note.why == ReadingPlan::RowNote::Hidden ||
               note.why == ReadingPlan::RowNote::HiddenSkipped;
    });
    out += std::string("],\"hidden\":") + (hidden ? "true" : "false") + ",\"notes\":[";
    for (const Words &note : readingNotesWords(reading))
        out += wordsJson(note) + ",";
    if (out.back() == ',')
        out.pop_back();
    return out + "]}";
}

// Why a workbook was not read.
std::string workbookRefusalJson(const XlsxRefusal &refusal)
{
    return "{\"error\":\"workbook\",\"code\":" + count(refusal.code) +
           ",\"words\":" + wordsJson(xlsxWords(refusal)) + "}";
}

// Why a file was not read, in the words of a front end without storage-plan's
// options; for a header not found in a workbook, the sheet read and the
// others it has.
std::string refusalJson(const ReadRefusal &refusal, const XlsxSheets *sheets = nullptr)
{
    std::string others = sheets ? otherSheets(*sheets) : std::string();
    if (!others.empty())
        others = ",\"sheet\":" + jsonText(sheets->read) + ",\"others\":" + jsonText(others);
    return "{\"error\":\"read\",\"kind\":" + count(refusal.kind) + others +
           ",\"words\":" + wordsJson(readWords(refusal, false)) + "}";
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

// Text already decoded to UTF-8, split into rows as storage-plan splits it.
std::string readText(const std::string &text, Snapshot &into)
{
    Opening opening(into);
    TextRows rows([&](std::uint64_t line, std::vector<std::string_view> &cells,
                      std::size_t used) { opening.reader.take(line, cells, used); },
                  [&](char delimiter) { opening.reader.setTextDelimiter(delimiter); });
    try {
        rows.feed(text);
        rows.finish();
        return opening.finish({});
    } catch (const ReadRefusal &refusal) {
        return refusalJson(refusal);
    }
}

// The texts of a plan's columns as the wording table takes a field's.
ValueOf textsOf(const Texts &texts)
{
    return [&texts](Field field) { return texts[std::size_t(columnOf(field))]; };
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
    const auto *kind = std::get_if<sizing::Head>(&head);
    if (kind)
        out += ",\"head\":" + count(int(*kind));
    // Only a head with expansion shelves takes shelves.
    out += std::string(",\"takesShelves\":") +
           (kind && *kind == sizing::Head::IpSan ? "true" : "false");
    out += ",\"groups\":" + count(site.sum.groups());
    out += ",\"refused\":" + count(site.sum.refusedGroups());
    if (!site.plan.problem)
        out += "," + members(capacityJson(site.plan.total));
    const RowReason *held = editing().plan().heldSite(site.name);
    return out + ",\"plan\":" +
           hardwareJson(site.plan, textsOf(site.hardware),
                        held ? std::vector<RowReason>{*held} : std::vector<RowReason>{}) +
           "}";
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
           ",\"cameras\":" + count(t.cameras) + ",\"refusal\":" +
           wordsJson(t.tooLarge ? totalTooLargeWords() : sitesRefusedWords(t.refusedSites));
    if (t.complete()) {
        json results = capacityJson(t.capacity);
        results.update({{"disks", t.disks},
                        {"arrays", t.servers},
                        {"heads", t.heads},
                        {"shelves", t.shelves}});
        out += "," + members(results);
    }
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
        out += ",\"problem\":" +
               problemJson(group.plan.problem, textsOf(group.input.text), group.input.held);
        if (!group.plan.problem)
            out +=
                ",\"capacity_tb\":" + jsonText(sizing::fourDecimals(group.plan.capacity.terabytes));
        out += "},";
    }
    if (out.back() == ',')
        out.pop_back();
    return out + "]";
}

// Text as typed into a cell, or the empty cells a cut leaves: cells
// between tabs, rows between line breaks, no quote read.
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

// Cells the clipboard held, a JavaScript array of rows of strings, as a
// paste from a shown cell on.
std::string setCells(std::size_t row, std::size_t column, emscripten::val cells)
{
    return pasteGrid(row, column, gridOf(cells));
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

// The plan as the planning workbook the planner saves: the groups with
// their results, the sites sheet and the total, refused rows in the page's
// language; or why it was not saved, as words.
emscripten::val saveWorkbook(bool chinese)
{
    const PlanModel &model = editing().plan();
    const char *path = "/tmp/plan.xlsx";
    try {
        WorkbookWriter writer(path, "/tmp");
        writer.setProjectInfo(model.projectInfo());
        PlanSheets sheets(writer, chinese);
        sheets.start(model.carriedNames());
        eachBatchRow(
            model, [&](const BatchRow &row) { return pageWords(rowWords(row), chinese); },
            [&](const BatchRow &row) { sheets.add(row); });
        sheets.finish();
    } catch (const XlsxWriteRefusal &refusal) {
        std::remove(path);
        return emscripten::val(wordsJson(savingWords(refusal)));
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
    function("fourDecimals", &fourDecimals);
    function("shortestDecimal", &shortest);
    function("numberText", &numberText);
    function("encodingOf", &encodingOf);
    function("readingChoice", &readingChoice);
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
    function("setCells", &setCells);
    function("saveCsv", &saveCsv);
    function("saveWorkbook", &saveWorkbook);
}
