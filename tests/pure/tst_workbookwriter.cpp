// The workbook writer: a workbook written to a file and read back with the
// reader, texts kept exactly through the format's escapes, and what it
// refuses.
#include <doctest/doctest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ownworkbook.h"
#include "plansheets.h"
#include "rowreader.h"
#include "workbookwriter.h"
#include "xlsxreader.h"

using namespace planning;

// Lets doctest print the code and reason of a refusal that escapes a test. The pointer comes from
// a temporary string, which is enough here because doctest's String copies the characters before
// the temporary ends with the return statement.
REGISTER_EXCEPTION_TRANSLATOR(const XlsxWriteRefusal &refusal)
{
    return ("refused: code " + std::to_string(int(refusal.code)) + ", " +
            std::to_string(refusal.systemError) + ", " + refusal.reason)
        .c_str();
}
REGISTER_EXCEPTION_TRANSLATOR(const XlsxRefusal &refusal)
{
    return ("refused on reading: code " + std::to_string(int(refusal.code))).c_str();
}

namespace {

// A directory of its own, removed with what is left in it.
struct TemporaryDirectory {
    std::string path;
    // An unset and an empty TMPDIR both fall back to /tmp. mkdtemp writes the final name over the
    // six X's in place, so it needs a writable buffer and path is taken from it afterwards. If it
    // fails, the constructor throws and the destructor does not run, so nothing is removed.
    TemporaryDirectory()
    {
        const char *base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/workbook-XXXXXX";
        if (!mkdtemp(name.data()))
            throw std::runtime_error("no temporary directory");
        path = name;
    }
    // Files go first because rmdir removes a directory only when it is empty. Tests declare the
    // directory before the writer that works in it, so the writer is destroyed first; keep that
    // order.
    ~TemporaryDirectory()
    {
        for (const std::string &file : files())
            unlink((path + "/" + file).c_str());
        rmdir(path.c_str());
    }
    // Names come in the order the directory gives them, unsorted, which is enough for comparing
    // with one name or none. A directory that cannot be opened looks empty.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        if (DIR *dir = opendir(path.c_str())) {
            while (const dirent *entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.emplace_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }
};

// Counts entries and not descriptors: ".", ".." and the descriptor opendir itself holds are
// included, so three open files give 6. The surplus is the same at each call, so compare two
// results and don't read one as a number of files.
std::size_t openFiles()
{
    std::size_t count = 0;
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// A file that cannot be opened gives an empty string.
std::string fileBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The sheet's rows as read back: one vector of texts per row, by column.
std::vector<std::vector<std::string>> readBack(const std::string &bytes, std::string_view sheet)
{
    std::vector<std::vector<std::string>> rows;
    readXlsx(bytes, sheet, [&](std::uint64_t row, const std::vector<XlsxCell> &cells) {
        // Rows are numbered from 1, so growing to the row's number makes it the last one, and a
        // number that was skipped stays as an empty row. This relies on ascending numbers: a lower
        // one would cut off rows already read.
        rows.resize(row);
        for (const XlsxCell &cell : cells) {
            // Columns count from 0, so a cell in column 2 makes the row three long and leaves
            // blanks for cells that are absent. Absent cells at the end leave the row short.
            // Resizing can also shorten, so cells must come in ascending column order.
            rows.back().resize(cell.column + 1);
            rows.back()[cell.column] = cell.text;
        }
    });
    return rows;
}

} // namespace

TEST_CASE("a workbook written reads back as written")
{
    // Texts that only the escapes keep: control characters, a literal
    // escape, U+FFFE and U+FFFF, and a formula that must stay text.
    const std::vector<std::string> texts = {"北京站",
                                            "=1+2",
                                            "a\rb\x01"
                                            "c",
                                            "_x0041_",
                                            "_x005F_",
                                            "\xEF\xBF\xBE\xEF\xBF\xBF",
                                            "tab\tand\nline",
                                            "😀 beyond the BMP"};
    TemporaryDirectory dir;
    const std::string path = dir.path + "/plan.xlsx";
    {
        // The block ends the writer's life before the file is read. A sheet is begun by addSheet,
        // takes the rows added until the next addSheet, and the file is complete after finish.
        WorkbookWriter writer(path, dir.path);
        writer.addSheet("摄像机分组", {"站点", "路数", "净容量(TB)"});
        // 44.49462890625 is 91125/2048, which a double holds exactly, so its eleven decimals can
        // be compared as text after the round trip.
        for (const std::string &text : texts)
            writer.addRow({SheetCell::ofText(text), SheetCell::ofCount(36),
                           SheetCell::ofCapacity(44.49462890625)});
        // The largest 64-bit count stands between two empty cells. Read back, the first is an
        // empty text and the last is absent, so two texts are expected below and not three.
        writer.addRow({{}, SheetCell::ofCount(18446744073709551615u), {}});
        writer.addSheet("sites", {"site"});
        writer.addRow({SheetCell::ofText("S")});
        writer.finish();
    }
    // Whatever else was made in the directory while writing has to be gone once the workbook is
    // finished.
    CHECK(dir.files() == std::vector<std::string>{"plan.xlsx"});
    const std::string bytes = fileBytes(path);
    const auto groups = readBack(bytes, "摄像机分组");
    // Eight texts, the header and the row with the large count make ten rows. The loop below
    // indexes them, so a wrong number must stop the test here.
    REQUIRE(groups.size() == texts.size() + 2);
    CHECK(groups[0] == std::vector<std::string>{"站点", "路数", "净容量(TB)"});
    for (std::size_t i = 0; i < texts.size(); ++i) {
        CAPTURE(texts[i]);
        CHECK(groups[i + 1] == std::vector<std::string>{texts[i], "36", "44.49462890625"});
    }
    // Past 2^53 a count is kept as text, every digit of it.
    CHECK(groups.back() == std::vector<std::string>{"", "18446744073709551615"});
    CHECK(readBack(bytes, "sites") == std::vector<std::vector<std::string>>{{"site"}, {"S"}});
    // It carries the program's mark, naming these very sheets.
    CHECK(workbookOwner(bytes) == WorkbookOwner::Program);
}

TEST_CASE("a carried number whose format code is longer than the writer keeps stays its text")
{
    // 0"年年…": 153 bytes of a code the writer would cut inside a character.
    std::string longCode = "0\"";
    // Starts at 2 bytes and grows by 3: after 49 characters it has 149, so a fiftieth is added for
    // 152, and the closing quote makes 153.
    while (longCode.size() < 150)
        longCode += "年";
    longCode += "\"";
    // Both formats show a number followed by literal characters, so the texts passed below are
    // what a user sees for the number 36. They differ in the length of the code, and that decides
    // between a number and a text.
    const CellType kept{CellType::Number, 164, std::make_shared<const std::string>("0\"年\"")},
        cut{CellType::Number, 165, std::make_shared<const std::string>(longCode)};
    CHECK(carriedCell("36年", &kept).kind == SheetCell::Number);
    const SheetCell shown = carriedCell("36年年", &cut);
    CHECK(shown.kind == SheetCell::Text);
    CHECK(shown.text == "36年年");
    TemporaryDirectory dir;
    const std::string path = dir.path + "/plan.xlsx";
    {
        WorkbookWriter writer(path, dir.path);
        writer.addSheet("groups", {"备注"});
        writer.addRow({carriedCell("36年", &kept)});
        writer.addRow({shown});
        writer.finish();
    }
    const auto rows = readBack(fileBytes(path), "groups");
    // The separator after each cell keeps the borders visible, so one comparison covers the header
    // and both rows: "36" and "年" in separate cells would not pass for "36年".
    std::string read;
    for (const auto &row : rows)
        for (const std::string &cell : row)
            read += cell + "|";
    CHECK(read == "备注|36|36年年|"); // the number as stored, the text as shown
}

TEST_CASE("a count whose dot may separate thousands is written as its text")
{
    // Read from a file of semicolons, 1.000 is refused and stays text: as
    // the number 1 the workbook would plan it. A comma file's 1.000 is 1.
    for (const char delimiter : {';', ','}) {
        CAPTURE(delimiter);
        TemporaryDirectory dir;
        const std::string path = dir.path + "/plan.xlsx";
        {
            // Each of these three uses the one before: the sheets write to the writer, and the
            // reader's callbacks refer to the sheets. Destruction runs in reverse, so no callback
            // outlives what it refers to.
            WorkbookWriter writer(path, dir.path);
            PlanSheets sheets(writer, false);
            RowReader reader(
                [&](BatchRow &row) { sheets.add(row); },
                [&](const std::vector<std::string> &carried) { sheets.start(carried); });
            // Set before the first row is taken, since the meaning of the dot in 1.000 hangs on
            // it.
            reader.setTextDelimiter(delimiter);
            const std::vector<std::string_view> header{"site", "rate", "channels", "days"};
            std::vector<std::string_view> cells = header;
            reader.take(1, cells, cells.size());
            cells = {"A", "4M", "1.000", "30"};
            reader.take(2, cells, cells.size());
            // The reader is finished before the sheets, so that any row it hands over at its end
            // still finds them open.
            reader.finish();
            sheets.finish();
        }
        const auto groups = readBack(fileBytes(path), "camera groups");
        REQUIRE(groups.size() == 2);
        // Guards the index 3 below. Channels stand at index 2 in the rows given to the reader but
        // at 3 in the written sheet, which has its own order of columns.
        REQUIRE(groups[1].size() > 3);
        CHECK(groups[1][3] == (delimiter == ';' ? "1.000" : "1"));
    }
}

TEST_CASE("text as a workbook keeps it")
{
    // A carriage return is escaped because an XML parser would turn it into a line feed; tab and
    // line feed need no escape. In "_x0041_" the first underscore is escaped, so that a reader
    // restores the seven characters and not an "A". "_x00zz_" and "_x004" lack four hex digits
    // between the marks, are no escapes and stay as they are. The text with the NUL is built with
    // its length, since it would otherwise end at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"plain 北京", "plain 北京"},
        {std::string("a\0b", 3), "a_x0000_b"},
        {"\x01\x1F", "_x0001__x001F_"},
        {"tab\tline\n", "tab\tline\n"},
        {"\r", "_x000D_"},
        {"_x0041_", "_x005F_x0041_"},
        {"_x00zz_", "_x00zz_"},
        {"_x004", "_x004"},
        {"\xEF\xBF\xBE", "_xFFFE_"},
        {"\xEF\xBF\xBF", "_xFFFF_"},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"}, // U+FFFD is a character
    };
    for (const auto &[text, kept] : cases) {
        CAPTURE(text);
        CHECK(workbookText(text) == kept);
    }
}

TEST_CASE("a text longer than a cell holds is refused")
{
    TemporaryDirectory dir;
    WorkbookWriter writer(dir.path + "/plan.xlsx", dir.path);
    writer.addSheet("S", {"site"});
    // A text of exactly the limit must pass, so that the refusal below can be put down to the one
    // character more.
    writer.addRow({SheetCell::ofText(std::string(cellCharacterLimit, 'a'))});
    try {
        writer.addRow({SheetCell::ofText(std::string(cellCharacterLimit + 1, 'a'))});
        // FAIL leaves by an exception of doctest's own, which the handler below does not catch, so
        // reaching this line fails the test.
        FAIL("a text past the limit is written");
    } catch (const XlsxWriteRefusal &refusal) {
        CHECK(refusal.code == XlsxWriteRefusal::TextTooLong);
    }
}

TEST_CASE("a workbook that cannot be begun is refused")
{
    try {
        // All three calls stand inside the try because the test leaves open which of them refuses;
        // for the same reason either code is accepted below.
        WorkbookWriter writer("/nonexistent-directory/plan.xlsx", "/nonexistent-directory");
        writer.addSheet("S", {"site"});
        writer.finish();
        FAIL("a workbook is written where no directory is");
    } catch (const XlsxWriteRefusal &refusal) {
        // The doubled parentheses are needed: doctest takes a bare condition apart to print its
        // operands and cannot do so with ||.
        CHECK((refusal.code == XlsxWriteRefusal::CannotCreate ||
               refusal.code == XlsxWriteRefusal::CannotWrite));
    }
}

// A workbook given up part-way keeps no file open and leaves no file behind.
TEST_CASE("an abandoned workbook leaves nothing")
{
    // Gives the workbook up before its first sheet, within its first and within its second, where
    // one sheet has already been ended.
    for (int sheets = 0; sheets <= 2; ++sheets) {
        CAPTURE(sheets);
        TemporaryDirectory dir;
        // Taken after the directory is made and before any writer exists, so a difference at the
        // end comes from the writers.
        const std::size_t before = openFiles();
        // Each round ends by destroying a writer on which finish was not called. Three rounds make
        // a descriptor left open each time add up.
        for (int attempt = 0; attempt < 3; ++attempt) {
            WorkbookWriter writer(dir.path + "/plan.xlsx", dir.path);
            for (int s = 0; s < sheets; ++s) {
                writer.addSheet("S" + std::to_string(s), {"site"});
                writer.addRow({SheetCell::ofText("row")});
            }
        }
        CHECK(openFiles() == before);
        CHECK(dir.files().empty());
    }
}

TEST_CASE("other programs' custom properties are written again, in the forms the writer has")
{
    using Kind = XlsxProperty::Kind;
    struct Case {
        const char *name;
        XlsxProperty given;
        bool kept;
        XlsxProperty read; // as read back, when kept
    };
    // The limit counts characters and not bytes: 255 Chinese characters are 765 bytes in UTF-8 and
    // are kept, while 256 ASCII letters are refused.
    const std::string longest(255, 'x'), tooLong(256, 'x'), chinese255 = [] {
        std::string text;
        for (int i = 0; i < 255; ++i)
            text += "字";
        return text;
    }();
    // A value changes its kind where the first one cannot hold it. 5000000000 is past 2147483647
    // and becomes a number; past 2^53 a double no longer holds every integer, so the digits go out
    // as text. Month 13 and "12,5" also stay as text and are not lost. A second's fraction is cut
    // and not rounded: 08:00:00.75 reads back as 08:00:00.
    const Case cases[] = {
        {"text", {"ICV", Kind::Text, "8F0C3A5E_13"}, true, {"ICV", Kind::Text, "8F0C3A5E_13"}},
        {"text of 255 characters", {"a", Kind::Text, longest}, true, {"a", Kind::Text, longest}},
        {"Chinese text of 255 characters",
         {"b", Kind::Text, chinese255},
         true,
         {"b", Kind::Text, chinese255}},
        {"text of 256 characters", {"c", Kind::Text, tooLong}, false, {}},
        {"a name of 256 characters", {tooLong, Kind::Text, "v"}, false, {}},
        {"a number", {"预算", Kind::Number, "-1.25E+3"}, true, {"预算", Kind::Number, "-1250"}},
        {"an integer",
         {"版本", Kind::Integer, "-2147483648"},
         true,
         {"版本", Kind::Integer, "-2147483648"}},
        {"an integer past 32 bits, as a number",
         {"i8", Kind::Integer, "5000000000"},
         true,
         {"i8", Kind::Number, "5000000000"}},
        {"an integer past 2^53, as text",
         {"u8", Kind::Integer, "18446744073709551615"},
         true,
         {"u8", Kind::Text, "18446744073709551615"}},
        {"a boolean", {"已审核", Kind::Boolean, "1"}, true, {"已审核", Kind::Boolean, "true"}},
        {"false", {"f", Kind::Boolean, "false"}, true, {"f", Kind::Boolean, "false"}},
        {"a date",
         {"日期", Kind::Date, "2024-02-29T23:59:58Z"},
         true,
         {"日期", Kind::Date, "2024-02-29T23:59:58Z"}},
        {"a date to the second",
         {"d", Kind::Date, "2024-05-01T08:00:00.75Z"},
         true,
         {"d", Kind::Date, "2024-05-01T08:00:00Z"}},
        {"a date that is none, as text",
         {"e", Kind::Date, "2024-13-01T00:00:00Z"},
         true,
         {"e", Kind::Text, "2024-13-01T00:00:00Z"}},
        {"a number that is none, as text",
         {"n", Kind::Number, "12,5"},
         true,
         {"n", Kind::Text, "12,5"}},
        {"a name of the program's own", {"storage-planner-name", Kind::Text, "x"}, false, {}},
    };
    TemporaryDirectory dir;
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const std::string path = dir.path + "/plan.xlsx";
        {
            WorkbookWriter writer(path, dir.path);
            writer.addSheet("sites", {"site"});
            // The plain property in front shows that leaving out the one after it does not disturb
            // its neighbour.
            writer.keepProperties({{"before", Kind::Text, "1"}, c.given});
            writer.finish();
        }
        // The callback ignores the rows; the call is made for the properties that reading puts
        // into sheets.
        XlsxSheets sheets;
        readXlsx(
            fileBytes(path), {}, [](std::uint64_t, const std::vector<XlsxCell> &) {}, {}, &sheets);
        std::vector<XlsxProperty> expected = {{"before", Kind::Text, "1"}};
        if (c.kept)
            expected.push_back(c.read);
        CHECK(sheets.otherProperties == expected);
        // A name of the program's is left out as the program's own.
        CHECK(keepsProperty(c.given) == (c.kept || c.given.name.compare(0, ownPropertyPrefix.size(),
                                                                        ownPropertyPrefix) == 0));
        // Keeping other programs' properties must not cost the workbook its own mark.
        CHECK(workbookOwner(fileBytes(path)) == WorkbookOwner::Program);
    }
}

TEST_CASE("a sheet's rows are checked as XML before the workbook is handed on")
{
    // No rows at all count as well formed. In the half character, E5 B9 are the first two bytes of
    // a three-byte UTF-8 sequence: the tags around it are in order, so the encoding alone has to
    // fail it.
    const std::pair<const char *, bool> cases[] = {
        {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>站点 &amp; 机房</t></is></c></row>"
         "<row r=\"2\"><c r=\"A2\"><v>36</v></c></row>",
         true},
        {"", true},
        {"<row r=\"1\"><c r=\"A1\"><v>36</v></c>", false},             // cut short
        {"<row r=\"1\"><c r=\"A1\"><v>3<6</v></c></row>", false},      // a stray <
        {"<row r=\"1\"><c r=\"A1\"><v>\xE5\xB9</v></c></row>", false}, // half a character
        {"<row r=\"1\"></c></row>", false},
    };
    for (const auto &[rows, good] : cases) {
        CAPTURE(rows);
        // tmpfile gives a file without a lasting name that disappears on fclose, so no directory
        // is needed here.
        std::FILE *file = std::tmpfile();
        REQUIRE(file);
        std::fputs(rows, file);
        // The check reads through the descriptor and would miss bytes still in the stream's
        // buffer. Writing leaves the position at the end, so the check has to go back to the start
        // by itself.
        std::fflush(file);
        // CHECK and not REQUIRE, so that a failing case still reaches fclose and the remaining
        // cases run.
        CHECK(sheetRowsWellFormed(fileno(file)) == good);
        std::fclose(file);
    }
}
