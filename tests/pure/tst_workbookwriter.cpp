// The workbook writer: a workbook written to a file and read back with the
// reader, texts kept exactly through the format's escapes, and what it
// refuses.
#include <doctest/doctest.h>

#include <dirent.h>
#include <unistd.h>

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
    TemporaryDirectory()
    {
        const char *base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/workbook-XXXXXX";
        if (!mkdtemp(name.data()))
            throw std::runtime_error("no temporary directory");
        path = name;
    }
    ~TemporaryDirectory()
    {
        for (const std::string &file : files())
            unlink((path + "/" + file).c_str());
        rmdir(path.c_str());
    }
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
        rows.resize(row);
        for (const XlsxCell &cell : cells) {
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
        WorkbookWriter writer(path, dir.path);
        writer.addSheet("摄像机分组", {"站点", "路数", "净容量(TB)"});
        for (const std::string &text : texts)
            writer.addRow({SheetCell::ofText(text), SheetCell::ofCount(36),
                           SheetCell::ofCapacity(44.49462890625)});
        writer.addRow({{}, SheetCell::ofCount(18446744073709551615u), {}});
        writer.addSheet("sites", {"site"});
        writer.addRow({SheetCell::ofText("S")});
        writer.finish();
    }
    CHECK(dir.files() == std::vector<std::string>{"plan.xlsx"});
    const std::string bytes = fileBytes(path);
    const auto groups = readBack(bytes, "摄像机分组");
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
    while (longCode.size() < 150)
        longCode += "年";
    longCode += "\"";
    const CellType kept{CellType::Number, 164, "0\"年\""}, cut{CellType::Number, 165, longCode};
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
            WorkbookWriter writer(path, dir.path);
            PlanSheets sheets(writer, false);
            RowReader reader(
                [&](BatchRow &row) { sheets.add(row); },
                [&](const std::vector<std::string> &carried) { sheets.start(carried); });
            reader.setTextDelimiter(delimiter);
            const std::vector<std::string_view> header{"site", "rate", "channels", "days"};
            std::vector<std::string_view> cells = header;
            reader.take(1, cells, cells.size());
            cells = {"A", "4M", "1.000", "30"};
            reader.take(2, cells, cells.size());
            reader.finish();
            sheets.finish();
        }
        const auto groups = readBack(fileBytes(path), "camera groups");
        REQUIRE(groups.size() == 2);
        REQUIRE(groups[1].size() > 3);
        CHECK(groups[1][3] == (delimiter == ';' ? "1.000" : "1"));
    }
}

TEST_CASE("text as a workbook keeps it")
{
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
    writer.addRow({SheetCell::ofText(std::string(cellCharacterLimit, 'a'))});
    try {
        writer.addRow({SheetCell::ofText(std::string(cellCharacterLimit + 1, 'a'))});
        FAIL("a text past the limit is written");
    } catch (const XlsxWriteRefusal &refusal) {
        CHECK(refusal.code == XlsxWriteRefusal::TextTooLong);
    }
}

TEST_CASE("a workbook that cannot be begun is refused")
{
    try {
        WorkbookWriter writer("/nonexistent-directory/plan.xlsx", "/nonexistent-directory");
        writer.addSheet("S", {"site"});
        writer.finish();
        FAIL("a workbook is written where no directory is");
    } catch (const XlsxWriteRefusal &refusal) {
        CHECK((refusal.code == XlsxWriteRefusal::CannotCreate ||
               refusal.code == XlsxWriteRefusal::CannotWrite));
    }
}

// A workbook given up part-way keeps no file open and leaves no file behind.
TEST_CASE("an abandoned workbook leaves nothing")
{
    for (int sheets = 0; sheets <= 2; ++sheets) {
        CAPTURE(sheets);
        TemporaryDirectory dir;
        const std::size_t before = openFiles();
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
