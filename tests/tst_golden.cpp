// The example planning files through the real storage-plan: every output
// byte for byte as kept in tests/golden. Workbooks are compared part by
// part, all but docProps/core.xml, which holds the time they were written.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include "plandriver.h"
#include "zipparts.h"

namespace {

} // namespace

// Runs the batch command on the same example as a text file and as a workbook, and compares the
// results with kept files. CSV and JSON lines are compared as raw bytes from the run. Workbooks
// are written to a temporary directory and unpacked by zipParts, so a difference is reported by
// the name of the part.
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
        // The macros are string literals joined at compile time; with the suffix added below, a
        // name becomes example-sites-csv.jsonl, for instance.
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
    // An empty expectation would match an empty output, so it must fail on its own.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(run.bytes, expected);
}

void GoldenTest::workbooks_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("golden");
    // Two sources in two languages give four rows, each with its own kept file, such as
    // example-sites-csv-en.xlsx.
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
    // Two empty maps would compare equal; requiring a second sheet shows that the kept workbook
    // was really read.
    QVERIFY(expected.contains(QStringLiteral("xl/worksheets/sheet2.xml")));
    // The loop below visits only the parts written, so equal key lists are what catches a missing
    // part. This comes before the removal, so docProps/core.xml must still exist in both.
    QCOMPARE(actual.keys(), expected.keys());
    actual.remove(QStringLiteral("docProps/core.xml"));
    for (auto part = actual.cbegin(); part != actual.cend(); ++part)
        QVERIFY2(part.value() == expected.value(part.key()), qPrintable(part.key()));
}

QTEST_GUILESS_MAIN(GoldenTest)
#include "tst_golden.moc"
