// The inside of the workbook reader: an open workbook's archive, the XML
// parts it parses with expat, and the steps that read its shared parts and
// its sheets' rows. Only the reader's own files include this; the reader's
// interface is xlsxreader.h.
#pragma once

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xlsxreader.h"

namespace planning::xlsx {

constexpr std::uint32_t maxColumns = 16384; // XFD, Excel's last column
constexpr std::uint64_t maxRows = 1048576;  // and its last row

// A part's path with "." and ".." resolved and no empty steps, as
// QDir::cleanPath gives it: a leading / stays, and so does a ".." that has
// no step to take back.
std::string cleanPath(std::string_view path);

// An element's or attribute's name without its namespace prefix.
std::string_view localName(const char *name);

// The value of the attribute of that local name; null when there is none.
const char *attribute(const char **attributes, std::string_view name);

// The handlers of one part; text is handed over only while collecting, up
// to collectLimit bytes.
struct XmlPart {
    std::function<void(std::string_view, const char **)> start;
    std::function<void(std::string_view)> end;
    std::string *collecting = nullptr;
    std::size_t collectLimit = 0;
    // The collected text passes the limit: throws, or stops collecting it.
    std::function<void()> tooLong;
};

struct ParseContext {
    XmlPart *part;
    std::exception_ptr *failure;
    XML_Parser parser;
};

// Runs a handler unless a failure is recorded; what it throws stops the
// parser and is kept for after, as no exception may pass through the C
// library. expat still calls the end handler of an element whose start
// failed, so that every handler must see the failure first.
template <typename Call> void guarded(void *data, Call &&call)
{
    auto *context = static_cast<ParseContext *>(data);
    if (*context->failure)
        return;
    try {
        call(*context->part);
    } catch (...) {
        *context->failure = std::current_exception();
        XML_StopParser(context->parser, XML_FALSE);
    }
}

// A number format shows percentages: built-in 9 (0%) and 10 (0.00%), or a
// code with % outside quotes.
bool percentCode(std::string_view code);

template <typename T> bool parse(std::string_view text, T &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A cell reference as the format writes it, B7: upper-case column letters,
// no $, then the row from 1. False for any other text.
bool cellReference(std::string_view reference, std::uint32_t &column, std::uint64_t &row);

// Text with the format's escapes _xHHHH_ decoded: a UTF-16 unit each, pairs
// of surrogates joined. An escape that gives no character stays as it is.
std::string unescaped(std::string_view text);

class Workbook {
public:
    // Takes the source, which zip_open_from_source frees with the archive.
    Workbook(zip_source_t *source, const XlsxLimits &limits)
        : limits(limits), budget(limits.inflatedBytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        archive =
            source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
        zip_error_fini(&error);
        if (!archive) {
            if (source)
                zip_source_free(source);
            throw XlsxRefusal{XlsxRefusal::NotWorkbook};
        }
        if (zip_name_locate(archive, "xl/workbook.xml", ZIP_FL_NOCASE) < 0) {
            const auto code = zip_name_locate(archive, "xl/workbook.bin", ZIP_FL_NOCASE) >= 0
                                  ? XlsxRefusal::BinaryWorkbook
                              : zip_name_locate(archive, "content.xml", 0) >= 0 &&
                                      zip_name_locate(archive, "mimetype", 0) >= 0
                                  ? XlsxRefusal::OpenDocument
                                  : XlsxRefusal::NotWorkbook;
            zip_discard(archive);
            throw XlsxRefusal{code};
        }
    }
    ~Workbook() { zip_discard(archive); }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    void read(std::string_view sheet, const XlsxRowSink &sink);
    void readEvery(const XlsxSheetSink &begin, const XlsxRowSink &sink);
    void readParts(const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                   const XlsxBytesSink &bytes);
    XlsxSheets *sheetsRead = nullptr; // told which sheet was read, when given
    XlsxLayout *layout = nullptr;     // told the merged ranges and hidden rows, when given

private:
    bool parsePart(const std::string &path, XmlPart &part);
    // Hands the part's bytes to take as they inflate, the last call with
    // none; false when there is no such part.
    bool inflatePart(const std::string &path,
                     const std::function<void(std::string_view chunk)> &take);
    std::string sheetPath(std::string_view sheet);
    // Every sheet's name and the path of its part (empty when the workbook's
    // relationships give none), in the workbook's order.
    std::vector<std::pair<std::string, std::string>> sheetPaths();
    // What the sheets' cells refer to: the properties, styles and shared strings.
    void readShared();
    void readRows(const std::string &path, const XlsxRowSink &sink);
    // The steps of a sheet's rows: a row's number and a cell's column from
    // their references, the ones before them, and a cell's value as text.
    std::uint64_t rowNumberOf(const char **attributes, std::uint64_t previous) const;
    std::uint32_t cellColumnOf(const char **attributes, std::int64_t previous,
                               std::uint64_t rowNumber) const;
    std::string valueText(const std::string &type, const std::string &value,
                          const XlsxFormat *format, std::uint64_t rowNumber,
                          XlsxCell::Kind &kind) const;
    void readStyles(const std::string &path);
    void readSharedStrings(const std::string &path);
    void readMerges(const std::string &path);
    void readProperties();
    // The part being read is damaged, as the code says.
    [[noreturn]] void damaged(XlsxRefusal::Code code = XlsxRefusal::PartUnreadable) const
    {
        XlsxRefusal refusal{code};
        refusal.part = partName;
        throw refusal;
    }
    [[noreturn]] void broken() const { damaged(); }
    [[noreturn]] void refuse(XlsxRefusal::Code code, std::uint64_t limit,
                             std::uint64_t row = 0) const
    {
        XlsxRefusal refusal{code};
        refusal.limit = limit;
        refusal.row = row;
        throw refusal;
    }
    // The most bytes of a cell's text as the sheet writes it: seven for each
    // UTF-16 unit, the length of an escape _xHHHH_; the decoded text is
    // held to the characters a cell holds.
    std::size_t cellBytes() const { return limits.cellCharacters * 7; }
    [[noreturn]] void cellTooLong(std::uint64_t row) const
    {
        refuse(XlsxRefusal::CellTooLong, limits.cellCharacters, row);
    }

    zip_t *archive = nullptr;
    XlsxLimits limits;
    std::int64_t budget;
    std::string partName;
    std::exception_ptr failure; // thrown in a handler, rethrown after the parser returns
    std::string sharedStringsPath, stylesPath;
    std::string strings;                     // the shared strings, one after another
    std::vector<std::size_t> ends;           // where each ends
    std::vector<XlsxFormat> formats;         // each id's once
    std::vector<std::uint32_t> styleFormats; // by cell style index, the format's
};

} // namespace planning::xlsx
