// The header row of planning files as people write it: each alias, the
// forms set aside before matching, the program's own result columns, the
// user's columns carried, and the refusals.
#include <QTest>

#include "headers.h"

using namespace planning;

namespace {

// "site=0 rate=1 ... carried=4,5" or the problem, as the test names it.
QString describe(const HeaderMatch &match)
{
    QStringList parts;
    // Follows the order of Column, not of the cells, which is why hours=5 can stand before cbr=4
    // in a meaning. A negative index means the header lacks that column.
    for (std::size_t c = 0; c < columnCount; ++c)
        if (match.columnOf[c] >= 0)
            parts << QStringLiteral("%1=%2")
                         .arg(QLatin1String(columnName(Column(c))))
                         .arg(match.columnOf[c]);
    QStringList carried;
    for (std::size_t i : match.carried)
        carried << QString::number(i);
    if (!carried.isEmpty())
        parts << QStringLiteral("carried=") + carried.join(QLatin1Char(','));
    const QString column = QLatin1String(columnName(match.column));
    // A problem replaces the whole description, so a refusal never shows the columns matched so
    // far.
    switch (match.problem) {
    case HeaderMatch::Problem::None:
        break;
    case HeaderMatch::Problem::Missing:
        return QStringLiteral("missing ") + column;
    case HeaderMatch::Problem::Twice:
        return QStringLiteral("twice at %1").arg(match.cell);
    case HeaderMatch::Problem::NearMiss:
        return QStringLiteral("cell %1 near %2").arg(match.cell).arg(column);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Feeds header rows to matchHeader and compares its answer, turned into text by describe(), with
// the expected meaning. Cell numbers count from 0.
class HeadersTest : public QObject {
    Q_OBJECT

private slots:
    void match_data();
    void match();
};

void HeadersTest::match_data()
{
    QTest::addColumn<QByteArray>("header"); // cells separated by |
    QTest::addColumn<QString>("meaning");
    // The header doubles as the row's name, so a failure shows the text that caused it.
    const auto row = [](const char *header, const char *meaning) {
        QTest::newRow(header) << QByteArray(header) << QString::fromUtf8(meaning);
    };
    row("site|rate|channels|days", "site=0 rate=1 channels=2 days=3");
    row("站点|码流|路数|天数", "site=0 rate=1 channels=2 days=3");
    row("站点|分组|码流|路数|存储天数|小时|冗余|硬盘|盘位|RAID|机头|扩展柜",
        "site=0 group=1 rate=2 channels=3 days=4 hours=5 cbr=6 disk=7 bays=8 raid=9 head=10 "
        "shelves=11");
    row("站点|码流|路数|存储时间|CBR冗余|硬盘容量|盘阵盘位数|RAID级别",
        "site=0 rate=1 channels=2 days=3 cbr=4 disk=5 bays=6 raid=7");
    // Case, units in brackets and a closing colon are ignored, in both their ASCII and full-width
    // forms.
    row("Site|RATE [Mbps]|Channels:|天数（天）|冗余(%)|小时：",
        "site=0 rate=1 channels=2 days=3 hours=5 cbr=4");
    // The escaped bytes are the UTF-8 ideographic space; spaces around the name and inside it are
    // ignored.
    row("\xE3\x80\x80站 点\xE3\x80\x80|码流|路数|天数", "site=0 rate=1 channels=2 days=3");
    row("ｓｉｔｅ|rate|channels|days", "site=0 rate=1 channels=2 days=3");
    row("站点|码流|路数|天数|备注|地址", "site=0 rate=1 channels=2 days=3 carried=4,5");
    // 站点编号 starts with a known name but is carried as the user's own, neither a second site nor a
    // near miss.
    row("站点|站点编号|码流|路数|天数", "site=0 rate=2 channels=3 days=4 carried=1");
    // The empty cell is not carried, yet it keeps its place, so the rate is at 2.
    row("站点||码流|路数|天数", "site=0 rate=2 channels=3 days=4");
    // The result columns are neither matched nor carried, and disks is not refused as a near miss
    // of disk. Only kind, at 1, is carried.
    row("line|kind|site|group|capacity_tb|capacity_tb_whole|disks|arrays|heads|error|rate|channels|"
        "days",
        "site=2 group=3 rate=10 channels=11 days=12 kind=1");
    row("行号|行类型|站点|码流|路数|天数|净容量(TB)|整TB容量|硬盘数|存储服务器数|机头数|扩展柜数|"
        "错误",
        "site=2 rate=3 channels=4 days=5 kind=1");
    row("站点|码流|路数|天数|摄像机类型", "site=0 rate=1 channels=2 days=3 carried=4");
    // Refusals.
    row("site|rate|chanels|days", "cell 2 near channels");
    row("site|rate|channels|days|crb", "cell 4 near cbr");
    row("site|rate|channels|days|hour", "cell 4 near hours");
    row("站点|码流|路数数|天数", "cell 2 near channels");
    row("站点|码流|路数|天数|冗余比例", "cell 4 near cbr");
    row("site|rate|channels", "missing days");
    row("site|rate|channels|days|rate", "twice at 4");
    // Names in two languages for one column count as a repeat, and the later cell is the one
    // reported.
    row("site|rate|channels|days|码流", "twice at 4");
    // The user's own columns may not repeat either.
    row("site|rate|channels|days|备注|备注", "twice at 5");

    // Wide rows: every cell of the user's own, one named twice far apart, a
    // near miss after them.
    QByteArray own;
    QStringList carried;
    for (int i = 0; i < 20000; ++i) {
        own += "|c" + QByteArray::number(i);
        // Four known columns come first, so the user's own start at 4.
        carried << QString::number(i + 4);
    }
    QTest::newRow("20000 columns of the user's own")
        << "site|rate|channels|days" + own
        << QStringLiteral("site=0 rate=1 channels=2 days=3 carried=") + carried.join(',');
    // c0 is cell 4 and C0 is cell 4 + 20000 = 20004; they count as one name because case is
    // ignored.
    QTest::newRow("20000 columns, the first named again at the end")
        << "site|rate|channels|days" + own + "|C0" << QStringLiteral("twice at 20004");
    // Three known columns and 20000 others put dayz at 20003. The near miss is reported, not the
    // missing days.
    QTest::newRow("20000 columns, a near miss at the end")
        << "site|rate|channels" + own + "|dayz" << QStringLiteral("cell 20003 near days");
}

void HeadersTest::match()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, meaning);
    // The views point into the byte arrays held by parts, which must stay alive and unchanged
    // until matchHeader returns.
    std::vector<std::string_view> cells;
    const QList<QByteArray> parts = header.split('|');
    for (const QByteArray &cell : parts)
        cells.emplace_back(cell.constData(), std::size_t(cell.size()));
    QCOMPARE(describe(matchHeader(cells)), meaning);
}

QTEST_APPLESS_MAIN(HeadersTest)
#include "tst_headers.moc"
