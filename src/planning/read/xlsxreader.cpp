#include "xlsxreader.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <string>

#include "textencoding.h"
#include "xlsxworkbook.h"

namespace planning {

using namespace xlsx;

// An OLE compound file is an older workbook, or one saved with a password.
[[noreturn]] void refuseCompound(std::string_view bytes)
{
    throw XlsxRefusal{holdsEncryptionInfo(bytes) ? XlsxRefusal::Encrypted
                                                 : XlsxRefusal::CompoundFile};
}

namespace {

std::unique_ptr<Workbook> openWorkbook(std::string_view bytes, const XlsxLimits &limits)
{
    if (beginsAsCompoundFile(bytes))
        refuseCompound(bytes);
    // An empty buffer is a source of no bytes, which is no archive.
    return std::make_unique<Workbook>(zip_source_buffer_create(bytes.empty() ? "" : bytes.data(),
                                                               zip_uint64_t(bytes.size()), 0,
                                                               nullptr),
                                      limits);
}

std::unique_ptr<Workbook> openWorkbook(std::FILE *file, const XlsxLimits &limits)
{
    char start[8] = {};
    const std::size_t read = std::fread(start, 1, sizeof start, file);
    if (beginsAsCompoundFile(std::string_view(start, read))) {
        std::string bytes(start, read);
        std::vector<char> block(1 << 16);
        for (std::size_t n; bytes.size() < (std::size_t(16) << 20) &&
                            (n = std::fread(block.data(), 1, block.size(), file)) > 0;)
            bytes.append(block.data(), n);
        std::fclose(file);
        refuseCompound(bytes);
    }
    std::rewind(file);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_filep_create(file, 0, -1, &error);
    zip_error_fini(&error);
    if (!source) // otherwise the source closes the file when it is freed
        std::fclose(file);
    return std::make_unique<Workbook>(source, limits);
}

void readWorkbook(const std::unique_ptr<Workbook> &workbook, std::string_view sheet,
                  const XlsxRowSink &sink, XlsxSheets *sheets, XlsxLayout *layout,
                  const XlsxSheetSink &every)
{
    workbook->sheetsRead = sheets;
    workbook->layout = layout;
    if (every)
        workbook->readEvery(every, sink);
    else
        workbook->read(sheet, sink);
}

} // namespace

void readXlsx(std::string_view bytes, std::string_view sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits, XlsxSheets *sheets, XlsxLayout *layout,
              const XlsxSheetSink &every)
{
    readWorkbook(openWorkbook(bytes, limits), sheet, sink, sheets, layout, every);
}

void readXlsx(std::FILE *file, std::string_view sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits, XlsxSheets *sheets, XlsxLayout *layout,
              const XlsxSheetSink &every)
{
    readWorkbook(openWorkbook(file, limits), sheet, sink, sheets, layout, every);
}

void readXlsxParts(std::string_view bytes, const XlsxPartChoice &wanted,
                   const XlsxElementSink &sink, const XlsxBytesSink &raw, const XlsxLimits &limits)
{
    openWorkbook(bytes, limits)->readParts(wanted, sink, raw);
}

void readXlsxParts(std::FILE *file, const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                   const XlsxBytesSink &raw, const XlsxLimits &limits)
{
    openWorkbook(file, limits)->readParts(wanted, sink, raw);
}

bool percentFormat(std::uint32_t id, std::string_view code)
{
    return code.empty() ? id == 9 || id == 10 : percentCode(code);
}

const char *xlsxAttribute(const char **attributes, std::string_view name)
{
    return attribute(attributes, name);
}

bool cellAt(std::string_view reference, std::uint32_t &column, std::uint64_t &row)
{
    return cellReference(reference, column, row);
}

bool mergedRange(std::string_view reference, XlsxMerge &merge)
{
    const std::size_t colon = reference.find(':');
    std::uint32_t first = 0, last = 0;
    std::uint64_t top = 0, bottom = 0;
    if (colon == reference.npos || !cellReference(reference.substr(0, colon), first, top) ||
        !cellReference(reference.substr(colon + 1), last, bottom) || last >= maxColumns ||
        bottom > maxRows || first > last || top > bottom || (first == last && top == bottom))
        return false;
    merge = {std::uint32_t(top), std::uint32_t(bottom), first, last};
    return true;
}

bool beginsEscape(std::string_view text)
{
    return text.size() >= 6 && text.substr(0, 2) == "_x" &&
           std::all_of(text.begin() + 2, text.begin() + 6,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80; // a character begins
        units += byte >= 0xF0;          // beyond the BMP: a surrogate pair
    }
    return units;
}

bool refusalComplete(const XlsxRefusal &refusal)
{
    using Code = XlsxRefusal::Code;
    switch (refusal.code) {
    case Code::NotWorkbook:
    case Code::OpenDocument:
    case Code::BinaryWorkbook:
    case Code::CompoundFile:
    case Code::Encrypted:
    case Code::NoWorksheet:
        return true;
    case Code::PartUnreadable:
    case Code::TagTooLong:
    case Code::Misplaced:
    case Code::RowNotNumber:
    case Code::RowOutOfOrder:
    case Code::CellNotA1:
    case Code::CellOutOfRange:
    case Code::CellOutOfOrder:
    case Code::NoSharedString:
        return !refusal.part.empty();
    case Code::NoSuchSheet:
        return !refusal.sheets.empty();
    case Code::TooLarge:
    case Code::TooManyRows:
    case Code::SharedTextTooLong:
    case Code::TooManyMerges:
    case Code::TooManyStyles:
        return refusal.limit > 0;
    case Code::CellTooLong:
    case Code::RowTooLong:
        return refusal.limit > 0 && refusal.row > 0;
    }
    return false;
}

std::string otherSheets(const XlsxSheets &sheets)
{
    std::string others;
    for (const std::string &name : sheets.all)
        if (name != sheets.read)
            others.append(others.empty() ? "" : ", ").append(name);
    return others;
}

bool beginsAsZip(std::string_view start) { return start.substr(0, 4) == "PK\x03\x04"; }

bool isWorkbookFile(std::string_view fileName, std::string_view start)
{
    const std::string_view suffix = ".xlsx";
    return beginsAsZip(start) ||
           (fileName.size() > suffix.size() &&
            std::equal(
                suffix.begin(), suffix.end(), fileName.end() - suffix.size(),
                [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); }));
}

} // namespace planning
