#include "xlsxfile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace planning {

void readXlsxFile(const QString &path, const QString &sheet, const XlsxRowSink &sink,
                  const XlsxLimits &limits, XlsxSheets *sheets, XlsxLayout *layout,
                  const XlsxSheetSink &every)
{
    // Read from the file as the archive's parts are wanted, so that a large
    // archive costs only what the reader takes from it; a file that cannot
    // be read so (a pipe) is read whole.
    const QByteArray name = sheet.toUtf8();
    const std::string_view wanted(name.constData(), std::size_t(name.size()));
    if (QFileInfo(path).isFile()) {
        std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!file)
            throw XlsxRefusal(XlsxRefusal::NotWorkbook);
        readXlsx(file, wanted, sink, limits, sheets, layout, every);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XlsxRefusal(XlsxRefusal::NotWorkbook);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw XlsxRefusal(XlsxRefusal::NotWorkbook);
    readXlsx(std::string_view(bytes.constData(), std::size_t(bytes.size())), wanted, sink, limits,
             sheets, layout, every);
}

bool isWorkbook(const QString &fileName, QByteArrayView start)
{
    const QByteArray name = QFileInfo(fileName).fileName().toUtf8();
    return isWorkbookFile(std::string_view(name.constData(), std::size_t(name.size())),
                          std::string_view(start.data(), std::size_t(start.size())));
}

} // namespace planning
