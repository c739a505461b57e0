// The project's name, customer, designer and date: kept in a workbook the
// writer writes and read back by the reader, and what the reader makes of
// the custom properties other programs write.
#include <doctest/doctest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "projectinfo.h"
#include "workbookwriter.h"
#include "xlsxreader.h"
#include "zipped.h"

using namespace planning;

namespace {

// The properties a workbook's reader hands out, with its sheets.
DocumentProperties propertiesOf(const std::string &bytes)
{
    XlsxSheets sheets;
    readXlsx(
        bytes, {}, [](std::uint64_t, const std::vector<XlsxCell> &) {}, {}, &sheets);
    return sheets.properties;
}

std::string withCustom(const std::string &custom)
{
    return zipped({{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" "
                                       "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels",
                    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                    "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                   {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"},
                   {"docProps/custom.xml", custom}});
}

std::string property(const std::string &name, const std::string &value,
                     const std::string &type = "vt:lpwstr")
{
    return "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"" + name +
           "\"><" + type + ">" + value + "</" + type + "></property>";
}

} // namespace

TEST_CASE("project texts kept on one line and dates only as the calendar has them")
{
    CHECK(projectText("  北京地铁\t6号线\r\n二期 ") == "北京地铁 6号线  二期");
    CHECK(projectText("a\x7F"
                      "b\xEF\xBF\xBE"
                      "c") == "a b c");
    CHECK(projectText(" \n ").empty());
    CHECK(projectText("\u3000\u3000").empty());
    CHECK(projectText("\u00a0A\u2028B\u2029C\u0085D\ufeff") == "A B C D");
    CHECK(projectText("\xff\xfe丁") == "\xff\xfe丁"); // no character: kept as it came
    for (const char *good : {"2026-12-16", "2024-02-29", "2000-02-29"})
        CHECK_MESSAGE(isoDate(good), good);
    for (const char *bad : {"2026-2-16", "2026-13-01", "2023-02-29", "1900-02-29", "2026/12/16",
                            "0000-01-01", "2026-12-16 ", "２０２６-12-16", ""})
        CHECK_MESSAGE(!isoDate(bad), bad);
}

TEST_CASE("project properties given and taken back, others left alone")
{
    const ProjectInfo info{"地铁6号线 二期", "北京市轨道交通", "张工", "2026-12-16"};
    DocumentProperties properties = projectProperties(info);
    CHECK(properties.size() == 4);
    CHECK(projectInfo(properties) == info);

    // Only what is given, no date that is not one; a text past Excel's
    // limit cut at a character, never within one.
    CHECK(projectProperties({"", "客户", "", "16/12/2026"}).size() == 1);
    const std::string longName(300, 'x'), longChinese = std::string(128, 'y') + "站站";
    CHECK(projectInfo(projectProperties({longName, longChinese, "", ""})).name.size() == 255);
    CHECK(projectInfo(projectProperties({longName, longChinese, "", ""})).customer ==
          std::string(128, 'y') + "站站");
    std::string wide(200, 'z');
    for (int i = 0; i < 60; ++i)
        wide += "站";
    const ProjectInfo cut = projectInfo({{"storage-planner.customer", wide}});
    CHECK(cut.customer.size() == 200 + 55 * 3);

    properties.emplace_back("Author's note", "kept by its program");
    properties.emplace_back("storage-planner.date", "yesterday");
    const ProjectInfo read = projectInfo(properties);
    CHECK(read.name == info.name);
    CHECK(read.date.empty());
}

TEST_CASE("a workbook written with the project's texts reads them back")
{
    char dir[] = "/tmp/projectinfo-XXXXXX";
    REQUIRE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/plan.xlsx";
    const ProjectInfo info{"园区 <一期> & \"二期\"", "客户\tA", "王工", "2027-01-05"};
    {
        WorkbookWriter writer(path, dir);
        writer.setProjectInfo(info);
        writer.addSheet("摄像机分组", {"站点"});
        writer.addRow({SheetCell::ofText("S")});
        writer.finish();
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    unlink(path.c_str());
    rmdir(dir);
    const ProjectInfo read = projectInfo(propertiesOf(bytes));
    CHECK(read.name == info.name);
    CHECK(read.customer == "客户 A");
    CHECK(read.designer == "王工");
    CHECK(read.date == "2027-01-05");
    // The program's mark is a property too, and stays.
    bool marked = false;
    for (const auto &[name, value] : propertiesOf(bytes))
        marked = marked || name == "storage-planner";
    CHECK(marked);
}

// Bytes that are no UTF-8 would make custom.xml and core.xml parts no XML
// reader opens: the writer names the text and writes nothing.
TEST_CASE("a project text that is not UTF-8 refuses the workbook, naming it")
{
    const std::string notUtf8[] = {
        "\xff\xfe",         // no character begins so
        "a\x80",            // a continuation byte alone
        "\xC0\xAF",         // an overlong '/'
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // past U+10FFFF
        "站\xE7\xAB",       // cut short at the end
    };
    const std::pair<ProjectText, std::string ProjectInfo::*> places[] = {
        {ProjectText::Name, &ProjectInfo::name},
        {ProjectText::Customer, &ProjectInfo::customer},
        {ProjectText::Designer, &ProjectInfo::designer}};
    char dir[] = "/tmp/projectinfo-XXXXXX";
    REQUIRE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/plan.xlsx";
    for (const auto &[place, field] : places) {
        for (const std::string &bytes : notUtf8) {
            CAPTURE(int(place));
            CAPTURE(bytes);
            ProjectInfo info{"园区", "客户", "王工", "2027-01-05"};
            info.*field = "二期 " + bytes;
            CHECK(textNotUtf8(info) == place);
            try {
                WorkbookWriter writer(path, dir);
                writer.setProjectInfo(info);
                writer.addSheet("S", {"site"});
                writer.addRow({SheetCell::ofText("S")});
                writer.finish();
                FAIL("a workbook is written");
            } catch (const XlsxWriteRefusal &refusal) {
                CHECK(refusal.code == XlsxWriteRefusal::NotUtf8);
                CHECK(refusal.projectText == place);
            }
            CHECK(access(path.c_str(), F_OK) != 0);
        }
    }
    rmdir(dir);
    // Characters of every length, and a date that is none (left out, not
    // refused), pass.
    CHECK(!textNotUtf8({"a é 站 😀", "", "", "\xff"}));
}

TEST_CASE("custom properties as other programs write them")
{
    const std::string header = "<Properties xmlns=\"p\" xmlns:vt=\"vt\">";
    // Text in both forms, entities decoded; numbers, dates and booleans are
    // no text and left out.
    const DocumentProperties read =
        propertiesOf(withCustom(header + property("storage-planner.project", "A &amp; B") +
                                property("storage-planner.customer", "C", "vt:lpstr") +
                                property("Checked", "true", "vt:bool") +
                                property("Count", "3", "vt:i4") + "</Properties>"));
    CHECK(read == DocumentProperties{{"storage-planner.project", "A & B"},
                                     {"storage-planner.customer", "C"}});

    // A value longer than a cell holds is left out, the rest still read.
    const std::string huge(32767 * 7 + 1, 'h');
    CHECK(propertiesOf(withCustom(header + property("storage-planner.project", huge) +
                                  property("storage-planner.designer", "D") + "</Properties>")) ==
          DocumentProperties{{"storage-planner.designer", "D"}});

    // Only the program's own, however many others come first, and as many
    // of them as the limit.
    std::string many = header;
    for (int i = 0; i < 5000; ++i)
        many += property("other " + std::to_string(i), "v");
    CHECK(projectInfo(propertiesOf(withCustom(many + property("storage-planner.project", "P") +
                                              "</Properties>")))
              .name == "P");
    for (int i = 0; i < 1000; ++i)
        many += property("storage-planner." + std::to_string(i), "v");
    CHECK(propertiesOf(withCustom(many + "</Properties>")).size() == XlsxLimits().properties);

    // A workbook without them has none, nor one whose properties are
    // damaged: its sheet is read all the same.
    CHECK(propertiesOf(withCustom("<Properties/>")).empty());
    for (const char *damaged :
         {"<Properties><property", "", "not XML", "<!DOCTYPE p><Properties/>",
          "<Properties>&undefined;</Properties>", "<Properties>\xff\xfe</Properties>"})
        CHECK_MESSAGE(
            propertiesOf(withCustom(header + property("storage-planner.project", "P") + damaged))
                .empty(),
            damaged);
}
