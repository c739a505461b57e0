#include "xlsxoutput.h"

#include <QFile>

#include "messages.h"

namespace planning {

// The zip writer seeks back, so the output is opened as a regular file.
// libxlsxwriter takes only a file name: it is given the temporary's; and
// its own temporaries go beside the target, not into a RAM-backed /tmp.
XlsxWriter::XlsxWriter(SafeOutput &output) : output(output)
{
    if (!output.open(true))
        throw XlsxFailure{output.errorString()};
    wording([&] {
        writer =
            std::make_unique<WorkbookWriter>(QFile::encodeName(output.fileName()).toStdString(),
                                             QFile::encodeName(output.directory()).toStdString());
    });
}

XlsxWriter::~XlsxWriter() = default;

QString XlsxWriter::wordedRefusal(const XlsxWriteRefusal &refusal) const
{
    return xlsxWriteMessage(refusal, output.target());
}

void XlsxWriter::addSheet(const QString &name, const std::vector<std::string> &header)
{
    wording([&] { writer->addSheet(name.toStdString(), header); });
}

void XlsxWriter::addRow(const std::vector<SheetCell> &cells)
{
    wording([&] { writer->addRow(cells); });
}

void XlsxWriter::finish()
{
    wording([&] { writer->finish(); });
}

} // namespace planning
