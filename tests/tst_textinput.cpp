// Text files in the encodings spreadsheet programs save, found without a
// flag, and the delimiter found from the header line.
#include <QStringEncoder>
#include <QTest>

#include "textinput.h"

using namespace planning;

namespace {

const QString sample =
    QStringLiteral("站点,码流,路数,天数\n北京站,4M,36,30\n深圳南山机房,2.5M,1,1\n");

QByteArray encoded(const QString &encoding, const QString &text)
{
    if (encoding == QLatin1String("UTF-8 with BOM"))
        return "\xEF\xBB\xBF" + text.toUtf8();
    QStringEncoder encoder(qPrintable(encoding), QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// The decoder's text, fed in pieces of the given size.
QByteArray decoded(TextDecoder &decoder, const QByteArray &bytes, qsizetype piece)
{
    QByteArray text;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        text += decoder.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return text + decoder.finish();
}

} // namespace

class TextInputTest : public QObject {
    Q_OBJECT

private slots:
    void encodings_data();
    void encodings();
    void laterLineRefused_data();
    void laterLineRefused();
    void delimiter_data();
    void delimiter();
};

void TextInputTest::encodings_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<QString>("found");
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(1 << 20)}) {
        const auto row = [piece](const char *encoding, const char *found) {
            QTest::addRow("%s in pieces of %lld", encoding, qlonglong(piece))
                << QString::fromLatin1(encoding) << piece << QString::fromLatin1(found);
        };
        row("UTF-8", "UTF-8");
        row("UTF-8 with BOM", "UTF-8");
        row("UTF-16LE", "UTF-16LE");
        row("UTF-16BE", "UTF-16BE");
        row("GB18030", "GB18030");
    }
}

void TextInputTest::encodings()
{
    QFETCH(QString, encoding);
    QFETCH(qsizetype, piece);
    QFETCH(QString, found);
    // Long enough that the encoding is chosen before the end.
    QString text = sample;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("上海站,512K,%1,7\n").arg(i);
    TextDecoder decoder;
    QCOMPARE(decoded(decoder, encoded(encoding, text), piece), text.toUtf8());
    QCOMPARE(decoder.encoding(), found);
}

void TextInputTest::laterLineRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray start = QString(sample).repeated(2000).toUtf8(); // over 64 KiB
    const qsizetype lines = start.count('\n');
    QTest::newRow("bad UTF-8 after the first 64 KiB")
        << start + "ok\nbad \xFF\n"
        << QStringLiteral("line %1 is not valid UTF-8 text (its first 64 KiB are valid UTF-8); "
                          "name the file's encoding with --encoding")
               .arg(lines + 2);
    QTest::newRow("bad GB18030")
        << QByteArray("a\xB1\xB1,b\nc,\x81\n")
        << QStringLiteral("line 2 is not valid GB18030 text (its first 64 KiB are not valid "
                          "UTF-8); name the file's encoding with --encoding");
}

void TextInputTest::laterLineRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TextDecoder decoder;
    try {
        decoded(decoder, bytes, 4096);
        QFAIL("accepted");
    } catch (const TextFailure &failure) {
        QCOMPARE(failure.message, message);
    }
}

void TextInputTest::delimiter_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("delimiter");
    QTest::newRow("comma") << QByteArray("site,rate,channels,days") << ',';
    QTest::newRow("tab") << QByteArray("site\trate\tchannels\tdays") << '\t';
    QTest::newRow("semicolon") << QByteArray("site;rate;channels;days") << ';';
    QTest::newRow("commas inside quotes") << QByteArray("\"a,b,c\";rate;days") << ';';
    QTest::newRow("none") << QByteArray("site") << ',';
}

void TextInputTest::delimiter()
{
    QFETCH(QByteArray, line);
    QFETCH(char, delimiter);
    QCOMPARE(findDelimiter(line), delimiter);
}

QTEST_APPLESS_MAIN(TextInputTest)
#include "tst_textinput.moc"
