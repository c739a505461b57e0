// Text split into rows: a planning file's records with the lines they begin
// on, and the clipboard's tab-separated cells both ways, as tables of texts
// and what each gives.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "rowreader.h"
#include "textrows.h"

using namespace planning;

namespace {

// Each record as "line:cell|cell|...;used", read from the text in pieces of
// the size given (0: whole).
std::vector<std::string> records(const std::string &text, std::size_t piece = 0)
{
    std::vector<std::string> out;
    // The cells come as views and are copied into the record's string before the call returns. The
    // used count follows the semicolon because the cells alone don't tell it: " a , b ,  ," has
    // four cells, the last two empty, and gives "1:a|b||;2".
    TextRows rows([&](std::uint64_t line, std::vector<std::string_view> &cells, std::size_t used) {
        std::string record = std::to_string(line) + ":";
        for (std::size_t i = 0; i < cells.size(); ++i)
            record += (i ? "|" : "") + std::string(cells[i]);
        out.push_back(record + ";" + std::to_string(used));
    });
    // With piece 0 the step is the whole length, so the text goes in one call. An empty text never
    // enters the loop, which keeps that step from being zero, and finish() is then the only call
    // made. substr shortens the last piece to what is left.
    for (std::size_t at = 0; at < text.size(); at += piece ? piece : text.size())
        rows.feed(std::string_view(text).substr(at, piece ? piece : text.size()));
    rows.finish();
    return out;
}

using Grid = std::vector<std::vector<std::string>>;

} // namespace

TEST_CASE("a planning file's records and the lines they begin on")
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"LF", "a,b\nc,d\n", {"1:a|b;2", "2:c|d;2"}},
        {"CR LF, no break at the end", "a,b\r\nc,d", {"1:a|b;2", "2:c|d;2"}},
        {"CR", "a,b\rc,d\r", {"1:a|b;2", "2:c|d;2"}},
        {"a quoted line break counts as a line", "a,\"x\ny\"\nc,d\n", {"1:a|x\ny;2", "3:c|d;2"}},
        {"a quoted CR LF and a quoted CR",
         "a,\"x\r\ny\"\r\nb,\"p\rq\"\rc,d",
         {"1:a|x\r\ny;2", "3:b|p\rq;2", "5:c|d;2"}},
        {"blank lines are no records", "a,b\n\n \t \r\n\nc,d\n", {"1:a|b;2", "5:c|d;2"}},
        {"a record after blank lines begins where its text does",
         "\n  \n\"a\nb\",c\n",
         {"3:a\nb|c;2"}},
        {"blanks around cells and trailing empty cells",
         " a , b ,  ,\n,x\n",
         {"1:a|b||;2", "2:|x;2"}},
        {"quoted blanks are kept, a cell of blanks is unused", "\" a \",\"  \"\n", {"1: a |  ;1"}},
        {"a doubled quote", "\"say \"\"hi\"\"\",b\n", {"1:say \"hi\"|b;2"}},
        {"semicolons", "a;b,c;d\n", {"1:a|b,c|d;3"}},
        {"tabs, blanks around cells still left out", "a\t b \tc\n", {"1:a|b|c;3"}},
        {"the delimiter from the first line that shows one",
         "title\nx;y,z;w\n",
         {"1:title;1", "2:x|y,z|w;3"}},
        {"a quoted delimiter does not count", "\"a,b,c\";d;e\n", {"1:a,b,c|d|e;3"}},
        {"no line shows one: commas", "a\nb\n", {"1:a;1", "2:b;1"}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(records(c.text) == c.records);
        // Fed a byte at a time, or in pieces that cut CR LF pairs, the same.
        CHECK(records(c.text, 1) == c.records);
        CHECK(records(c.text, 3) == c.records);
    }
}

TEST_CASE("a planning file refused as text")
{
    struct Case {
        const char *name;
        std::string text;
        ReadRefusal::Kind kind;
        std::uint64_t line;
    };
    // One cell to begin with and fieldLimit more make one too many. The quoted case drops the a
    // with substr(1) and puts "q" in its place, so its count is the same.
    std::string wide = "a";
    for (std::size_t i = 0; i < fieldLimit; ++i)
        wide += ",x";
    const Case cases[] = {
        {"a quote never closed", "a,b\n\"open\nmore\n", ReadRefusal::UnclosedQuote, 2},
        {"a quote never closed after a cell", "a,b\n\nc,\"open\nmore", ReadRefusal::UnclosedQuote,
         3},
        {"too many cells", "a,b\n" + wide + "\n", ReadRefusal::TooManyFields, 2},
        {"too many cells, quoted", "a,b\n\n\"q\"" + wide.substr(1) + "\n",
         ReadRefusal::TooManyFields, 3},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        try {
            records(c.text);
            // FAIL leaves the test by doctest's own exception, which the handler below does not
            // take. Without it a text read to its end would pass unchecked.
            FAIL("not refused");
        } catch (const ReadRefusal &refusal) {
            CHECK(refusal.kind == c.kind);
            CHECK(refusal.line == c.line);
        }
    }
}

TEST_CASE("a record of as many cells as a sheet has columns is read, plain or quoted")
{
    std::string most = "a";
    for (std::size_t i = 1; i < fieldLimit; ++i)
        most += ",x";
    for (const std::string &text : {"a,b\n" + most + "\n", "a,b\n\"q\"" + most.substr(1) + "\n"}) {
        const std::vector<std::string> read = records(text);
        REQUIRE(read.size() == 2);
        // No cell is empty, so the used count after the last semicolon must equal the number of
        // cells.
        CHECK(read[1].substr(read[1].rfind(';') + 1) == std::to_string(fieldLimit));
    }
}

TEST_CASE("what a record's sink throws comes out as it was")
{
    struct Stop {};
    for (const char *text : {"a,b\n", "\"a\",b\n"}) {
        TextRows rows(
            [](std::uint64_t, std::vector<std::string_view> &, std::size_t) { throw Stop{}; });
        // The comma joins both calls into one expression, as the record may reach the sink from
        // either.
        CHECK_THROWS_AS((rows.feed(text), rows.finish()), Stop);
    }
}

TEST_CASE("the delimiter is told once found")
{
    // A string rather than a char, so a delimiter told twice would show as two tabs.
    std::string told;
    TextRows rows([](std::uint64_t, std::vector<std::string_view> &, std::size_t) {},
                  [&](char delimiter) { told += delimiter; });
    rows.feed("title\nname\tchannels\tdays\nx\ty\n");
    rows.finish();
    CHECK(told == "\t");
    CHECK(rows.delimiter() == '\t');
}

TEST_CASE("the clipboard's text read into cells")
{
    struct Case {
        const char *name;
        std::string text;
        Grid cells;
    };
    // Unlike a planning file's, these cells keep their blanks and empty rows, and a quote has
    // meaning only at a cell's start, so 5" disk stays as typed. A break ends a row and starts
    // none: "\n" is one row of one empty cell, and an empty text has no rows.
    const Case cases[] = {
        {"rows of cells", "a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
        {"CR LF, no break at the end", "a\tb\r\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"CR", "a\rb\r", {{"a"}, {"b"}}},
        {"an empty row of one column is kept", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"empty cells", "\t\n\t\n", {{"", ""}, {"", ""}}},
        {"blanks are kept", " a \t \n", {{" a ", " "}}},
        {"quoted tab, line break and quote",
         "\"x\ty\"\t\"p\r\nq\"\t\"say \"\"hi\"\"\"\n",
         {{"x\ty", "p\r\nq", "say \"hi\""}}},
        {"a quote inside a bare cell is a quote", "5\" disk\tb\n", {{"5\" disk", "b"}}},
        {"one empty cell", "\n", {{""}}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(clipboardCells(c.text) == c.cells);
    }
}

TEST_CASE("cells written as the clipboard's text, and read back")
{
    struct Case {
        const char *name;
        Grid cells;
        std::string text;
    };
    // Quotes go only round a cell with a tab, CR, LF or quote in it, and each row ends in LF, the
    // last too. A cell of one quote becomes four: the pair around it and the quote doubled.
    const Case cases[] = {
        {"rows of cells", {{"a", "b"}, {"c", ""}}, "a\tb\nc\t\n"},
        {"a tab", {{"x\ty", "z"}}, "\"x\ty\"\tz\n"},
        {"line breaks", {{"p\nq"}, {"r\r\ns"}, {"t\ru"}}, "\"p\nq\"\n\"r\r\ns\"\n\"t\ru\"\n"},
        {"quotes doubled", {{"say \"hi\"", "\""}}, "\"say \"\"hi\"\"\"\t\"\"\"\"\n"},
        {"blanks as they are", {{" a ", " "}}, " a \t \n"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(clipboardText(c.cells) == c.text);
        CHECK(clipboardCells(clipboardText(c.cells)) == c.cells);
    }
}
