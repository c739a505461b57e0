#include "xlsxfile.h"

#include <QFile>
#include <QFileInfo>

namespace planning {

void readXlsxFile(const QString &path, const QString &sheet, const XlsxRowSink &sink,
                  const XlsxLimits &limits)
{
    // Mapped, so that a large archive costs only the pages the reader
    // touches; a file that cannot be mapped (a pipe, an empty file) is read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XlsxRefusal(XlsxRefusal::NotWorkbook);
    const QByteArray name = sheet.toUtf8();
    const std::string_view wanted(name.constData(), std::size_t(name.size()));
    if (const qint64 size = file.size(); size > 0) {
        if (const uchar *mapped = file.map(0, size)) {
            readXlsx(std::string_view(reinterpret_cast<const char *>(mapped), std::size_t(size)),
                     wanted, sink, limits);
            return;
        }
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw XlsxRefusal(XlsxRefusal::NotWorkbook);
    readXlsx(std::string_view(bytes.constData(), std::size_t(bytes.size())), wanted, sink, limits);
}

bool isWorkbook(const QString &fileName, QByteArrayView start)
{
    return beginsAsZip(std::string_view(start.data(), std::size_t(start.size()))) ||
           QFileInfo(fileName).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

} // namespace planning
