#include "xlsxoutput.h"

#include <QFile>

#include "messages.h"

namespace planning {

namespace {

// Runs a step of the writer, its refusal worded as a failure.
template <typename Step> void wording(const SafeOutput &output, Step &&step)
{
    try {
        step();
    } catch (const XlsxWriteRefusal &refusal) {
        throw XlsxFailure{xlsxWriteMessage(refusal, output.target())};
    }
}

} // namespace

// The zip writer seeks back, so the output is opened as a regular file.
// libxlsxwriter takes only a file name: it is given the temporary's; and
// its own temporaries go beside the target, not into a RAM-backed /tmp.
XlsxWriter::XlsxWriter(SafeOutput &output) : output(output)
{
    if (!output.open(true))
        throw XlsxFailure{output.errorString()};
    wording(output, [&] {
        writer =
            std::make_unique<WorkbookWriter>(QFile::encodeName(output.fileName()).toStdString(),
                                             QFile::encodeName(output.directory()).toStdString());
    });
}

XlsxWriter::~XlsxWriter() = default;

void XlsxWriter::addSheet(const QString &name, const std::vector<std::string> &header)
{
    wording(output, [&] { writer->addSheet(name.toStdString(), header); });
}

void XlsxWriter::addRow(const std::vector<SheetCell> &cells)
{
    wording(output, [&] { writer->addRow(cells); });
}

void XlsxWriter::finish()
{
    wording(output, [&] { writer->finish(); });
}

} // namespace planning
