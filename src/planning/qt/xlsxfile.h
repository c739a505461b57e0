// Workbooks on disk for the Qt front ends: a file is mapped (or read) and
// handed to the workbook reader, and a file that is a workbook is told from
// one that is text.
#pragma once

#include <QByteArrayView>
#include <QString>

#include "xlsxreader.h"

namespace planning {

// Reads the worksheet named sheet, or the first one when sheet is empty,
// from the workbook at path, as readXlsx does; a file that cannot be opened
// or read is refused as no workbook. Throws XlsxRefusal, and passes on what
// the sink throws. With every, every sheet in turn, as readXlsx reads them.
void readXlsxFile(const QString &path, const QString &sheet, const XlsxRowSink &sink,
                  const XlsxLimits &limits = {}, XlsxSheets *sheets = nullptr,
                  XlsxLayout *layout = nullptr, const XlsxSheetSink &every = {});

// Whether a planning file is read as a workbook: its bytes begin as a zip
// archive does, as every .xlsx does, or its name says .xlsx, so that a
// damaged or renamed file is refused as not a workbook rather than read as
// text.
bool isWorkbook(const QString &fileName, QByteArrayView start);

} // namespace planning
