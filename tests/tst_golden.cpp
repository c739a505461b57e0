// The example planning files through the real storage-plan: every output
// byte for byte as kept in tests/golden. Workbooks are compared part by
// part, all but docProps/core.xml, which holds the time they were written.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include "plandriver.h"

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parts of a zip archive by name; empty when it is none.
QMap<QString, QByteArray> zipParts(const QString &path)
{
    QMap<QString, QByteArray> parts;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file || zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        QByteArray data(qsizetype(stat.size), '\0');
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        parts.insert(QString::fromUtf8(stat.name), data);
    }
    zip_close(archive);
    return parts;
}

} // namespace

class GoldenTest : public QObject {
    Q_OBJECT

private slots:
    void textOutputs_data();
    void textOutputs();
    void workbooks_data();
    void workbooks();
};

void GoldenTest::textOutputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("golden");
    for (const char *source : {"csv", "xlsx"}) {
        const QString input = QStringLiteral(GOLDEN_EXAMPLE "/example-sites.") + source;
        const QString golden = QStringLiteral(GOLDEN_DIR "/example-sites-") + source;
        QTest::addRow("%s as csv", source) << QStringList{"batch", input} << golden + ".csv";
        QTest::addRow("%s as json lines", source)
            << QStringList{"batch", input, "--format", "jsonl"} << golden + ".jsonl";
    }
}

void GoldenTest::textOutputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, golden);
    const PlanRun run = runPlan(arguments);
    QCOMPARE(run.status, 0);
    const QByteArray expected = fileBytes(golden);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(run.bytes, expected);
}

void GoldenTest::workbooks_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("golden");
    for (const char *source : {"csv", "xlsx"})
        for (const char *language : {"en", "zh"})
            QTest::addRow("%s as %s workbook", source, language)
                << QStringLiteral(GOLDEN_EXAMPLE "/example-sites.") + source << language
                << QStringLiteral(GOLDEN_DIR "/example-sites-%1-%2.xlsx").arg(source, language);
}

void GoldenTest::workbooks()
{
    QFETCH(QString, input);
    QFETCH(QString, language);
    QFETCH(QString, golden);
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("plan.xlsx"));
    QCOMPARE(runPlan({"batch", input, "--output", written, "--lang", language}).status, 0);
    QMap<QString, QByteArray> actual = zipParts(written), expected = zipParts(golden);
    QVERIFY(expected.contains(QStringLiteral("xl/worksheets/sheet2.xml")));
    QCOMPARE(actual.keys(), expected.keys());
    actual.remove(QStringLiteral("docProps/core.xml"));
    for (auto part = actual.cbegin(); part != actual.cend(); ++part)
        QVERIFY2(part.value() == expected.value(part.key()), qPrintable(part.key()));
}

QTEST_GUILESS_MAIN(GoldenTest)
#include "tst_golden.moc"
