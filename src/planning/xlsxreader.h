// Reading an Excel workbook (.xlsx) as rows of text cells: one worksheet,
// streamed from the archive, shared and inline strings as text, numbers in
// the forms the value readers take (a percent-formatted 1.1 as 110), formula
// cells through their cached values. Refuses a workbook that would inflate
// past its limit, and allocates nothing in proportion to what the archive
// only claims.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace planning {

struct XlsxFailure {
    QString message;
};

struct XlsxLimits {
    std::int64_t inflatedBytes = std::int64_t{256} << 20; // all parts read, inflated
    std::uint64_t rows = 1048576;                         // Excel's own limit
};

// A row's number in the sheet (from 1) and its cells, A first, as UTF-8;
// a cell the sheet does not hold is empty.
using XlsxRowSink = std::function<void(std::uint64_t row, const std::vector<std::string> &cells)>;

// Reads the worksheet named sheet, or the first one when sheet is empty,
// handing each row that holds a cell to the sink; throws XlsxFailure, and
// passes on what the sink throws.
void readXlsx(QByteArrayView bytes, const QString &sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits = {});
void readXlsxFile(const QString &path, const QString &sheet, const XlsxRowSink &sink,
                  const XlsxLimits &limits = {});

// Whether a planning file is read as a workbook: its bytes begin as a zip
// archive does, as every .xlsx does, or its name says .xlsx, so that a
// damaged or renamed file is refused as not a workbook rather than read as
// text.
bool isWorkbook(const QString &fileName, QByteArrayView start);

} // namespace planning
