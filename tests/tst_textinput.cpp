// Text files in the encodings spreadsheet programs save, found without a
// flag, and the delimiter found from the header line.
#include <QStringEncoder>
#include <QTest>

#include <random>

#include "textencoding.h"
#include "textinput.h"

using namespace planning;

namespace {

// The Chinese names matter: they take three bytes each in UTF-8 and two in GB18030, so the
// encodings give different bytes. Pure ASCII would be the same in both, and the GB18030 rows could
// not tell a right choice from a wrong one.
const QString sample =
    QStringLiteral("站点,码流,路数,天数\n北京站,4M,36,30\n深圳南山机房,2.5M,1,1\n");

// Turns text into file bytes for a named encoding. GB18030 has no value in Qt's own encoding enum,
// hence the look-up by name. The mark asked for here is what the UTF-16 rows are recognised by, as
// their expected messages say.
QByteArray encoded(const QString &encoding, const QString &text)
{
    // This name is the test's own and no converter knows it, so the three mark bytes go in front
    // by hand.
    if (encoding == QLatin1String("UTF-8 with BOM"))
        return "\xEF\xBB\xBF" + text.toUtf8();
    QStringEncoder encoder(qPrintable(encoding), QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// The decoder's text, fed in pieces of the given size.
QByteArray decoded(TextDecoder &decoder, const QByteArray &bytes, qsizetype piece)
{
    QByteArray text;
    // The last piece may be short, and sliced() must not reach past the end: 10 bytes in pieces of
    // 4 go in as 4, 4 and 2. Empty input feeds nothing and leaves all to finish().
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        text += decoder.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    // finish() hands over what the decoder still holds, so leaving it out would lose the end of
    // the text. A TextFailure from feed() or from here passes through to the caller.
    return text + decoder.finish();
}

} // namespace

// Qt Test runs each test once per row that the function of the same name with _data has added. The
// rows hold encoded bytes or plain text, and each run makes its own decoder, so no state passes
// from one row to the next.
class TextInputTest : public QObject {
    Q_OBJECT

private slots:
    void encodings_data();
    void encodings();
    void laterLineRefused_data();
    void laterLineRefused();
    void wholeLines_data();
    void wholeLines();
    void delimiter_data();
    void delimiter();
    void utf8AsQtChecksIt();
};

void TextInputTest::encodings_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<QString>("found");
    // One byte at a time splits each multi-byte character, seven falls out of step with two- and
    // three-byte characters, and 1 MiB is more than the whole text, so that it arrives in a single
    // feed.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(1 << 20)}) {
        const auto row = [piece](const char *encoding, const char *found) {
            QTest::addRow("%s in pieces of %lld", encoding, qlonglong(piece))
                << QString::fromLatin1(encoding) << piece << QString::fromLatin1(found);
        };
        row("UTF-8", "UTF-8");
        // The mark is not part of the name reported, and the comparison with text that has none
        // shows that it is dropped from the output too.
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
    // Whatever the input encoding, the decoder gives UTF-8. The encoding is asked for only
    // afterwards, when finish() has run and the choice must have been made.
    QCOMPARE(decoded(decoder, encoded(encoding, text), piece), text.toUtf8());
    QCOMPARE(decoder.encoding(), found);
}

void TextInputTest::laterLineRefused_data()
{
    QTest::addColumn<QString>("forced"); // --encoding, or empty
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qsizetype>("piece");
    const QByteArray start = QString(sample).repeated(2000).toUtf8(); // over 64 KiB
    const qsizetype lines = start.count('\n');
    // The hint ends only the messages of rows that name no encoding; where one was forced, the
    // message stops at the reason.
    const QString found = QStringLiteral("; name the file's encoding with --encoding");
    const auto utf16 = [](const char *encoding, const char *text) {
        return encoded(QLatin1String(encoding), QString::fromLatin1(text));
    };
    // Each in pieces of one byte, which cut every CRLF in two, and of 4 KiB.
    for (const qsizetype piece : {qsizetype(1), qsizetype(4096)}) {
        const auto row = [piece](const char *name, const char *forced, const QByteArray &bytes,
                                 const QString &message) {
            QTest::addRow("%s, in pieces of %lld", name, qlonglong(piece))
                << QString::fromLatin1(forced) << bytes << message << piece;
        };
        row("bad UTF-8 after the first 64 KiB", "", start + "ok\nbad \xFF\n",
            QStringLiteral("line %1 is not valid UTF-8 text (its first 64 KiB are valid UTF-8)")
                    .arg(lines + 2) +
                found);
        row("bad GB18030", "", "a\xB1\xB1,b\nc,\x81\n",
            QStringLiteral("line 2 is not valid GB18030 text (its first 64 KiB are not valid "
                           "UTF-8)") +
                found);
        row("CR line ends", "utf-8", "a\rb\rc\xFF\r",
            QStringLiteral("line 3 is not valid UTF-8 text (named with --encoding)"));
        row("CRLF counts once", "utf-8", "a\r\nb\r\nc\r\nd\xFF\r\n",
            QStringLiteral("line 4 is not valid UTF-8 text (named with --encoding)"));
        // The count goes to 2 at the LF, 3 at the CR before b, 4 at the next CR and 5 at the CRLF
        // pair. Only CR followed by LF is one end.
        row("LF then CR is two line ends", "utf-8", "a\n\rb\r\r\n\xFF",
            QStringLiteral("line 5 is not valid UTF-8 text (named with --encoding)"));
        row("CR line ends after the first 64 KiB", "",
            QByteArray(start).replace('\n', '\r') + "ok\r\r\xFF\r",
            QStringLiteral("line %1 is not valid UTF-8 text (its first 64 KiB are valid UTF-8)")
                    .arg(lines + 3) +
                found);
        row("GB18030 with CR line ends", "gb18030", "a\rb\r\nc\r,\x81\n",
            QStringLiteral("line 4 is not valid GB18030 text (named with --encoding)"));
        // A byte left over from the last code unit.
        row("UTF-16LE, an odd byte at the end", "", utf16("UTF-16LE", "a\nb\r\nc") + "x",
            QStringLiteral("line 3 is not valid UTF-16LE text (it begins with a byte-order mark)") +
                found);
        row("UTF-16BE, an odd byte after the last line end", "", utf16("UTF-16BE", "a\rb\r") + "x",
            QStringLiteral("line 3 is not valid UTF-16BE text (it begins with a byte-order mark)") +
                found);
        row("UTF-16 named, an odd byte", "utf-16", utf16("UTF-16LE", "a\nb") + "\n",
            QStringLiteral("line 2 is not valid UTF-16 text (named with --encoding)"));
    }
}

void TextInputTest::laterLineRefused()
{
    QFETCH(QString, forced);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(qsizetype, piece);
    TextDecoder decoder(forced);
    try {
        decoded(decoder, bytes, piece);
        // Reached only if nothing was thrown; without it, a decoder that took the bad bytes would
        // pass.
        QFAIL("accepted");
    } catch (const TextFailure &failure) {
        QCOMPARE(failure.message, message);
    }
}

// The text comes out whole and in whole lines, however long the lines and
// however the pieces cut them and their line ends.
void TextInputTest::wholeLines_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");
    // Longer than the 64 KiB start and than the largest piece fed, so several feeds go by with no
    // line end in sight.
    const QString longLine = QStringLiteral("站点%1,4M,1,1").arg(QString(300000, QLatin1Char('x')));
    // Ten UTF-8 bytes repeated; pieces of 65536 and 100003 bytes are no multiple of that, so some
    // cuts land inside a character.
    const QString wide = QStringLiteral("北京站,").repeated(50000); // multi-byte, over 64 KiB
    for (const char *encoding : {"UTF-8", "GB18030", "UTF-16LE"}) {
        const auto row = [encoding](const char *name, const QString &text) {
            QTest::addRow("%s, %s", name, encoding) << QString::fromLatin1(encoding) << text;
        };
        row("a long line first", longLine + QStringLiteral("\nA,4M,1,1\n"));
        row("a long line last, no line end", QStringLiteral("site\n") + longLine);
        row("long lines with CR ends", longLine + QLatin1Char('\r') + wide + QLatin1Char('\r'));
        row("long lines with CRLF ends",
            wide + QStringLiteral("\r\n") + longLine + QStringLiteral("\r\n\r\n"));
        row("short lines after a long one", wide + QStringLiteral("\na\rb\r\nc\n").repeated(9000));
    }
}

void TextInputTest::wholeLines()
{
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    const QByteArray bytes = encoded(encoding, text);
    for (const qsizetype piece : {qsizetype(1000), qsizetype(1 << 16), qsizetype(100003)}) {
        TextDecoder decoder;
        QByteArray out;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            const QByteArray lines =
                decoder.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            // An empty result is right while a long line is still without its end. A last line
            // that has no end can come only from finish(), which this check does not cover. Rows
            // in other encodings are checked for their full text only.
            if (encoding == QLatin1String("UTF-8") && !lines.isEmpty())
                QVERIFY(lines.endsWith('\n') || lines.endsWith('\r'));
            out += lines;
        }
        QCOMPARE(out + decoder.finish(), text.toUtf8());
        QCOMPARE(decoder.encoding(), encoding);
    }
}

void TextInputTest::delimiter_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("delimiter");
    QTest::newRow("comma") << QByteArray("site,rate,channels,days") << ',';
    QTest::newRow("tab") << QByteArray("site\trate\tchannels\tdays") << '\t';
    QTest::newRow("semicolon") << QByteArray("site;rate;channels;days") << ';';
    // Two commas and two semicolons: a plain count would tie, so the semicolon wins only if quoted
    // commas are left out.
    QTest::newRow("commas inside quotes") << QByteArray("\"a,b,c\";rate;days") << ';';
    // With no delimiter in the line, the answer falls back to the comma.
    QTest::newRow("none") << QByteArray("site") << ',';
}

void TextInputTest::delimiter()
{
    QFETCH(QByteArray, line);
    QFETCH(char, delimiter);
    QCOMPARE(findDelimiter(line.toStdString()), delimiter);
}

// The encoding is chosen without Qt; its UTF-8 check must say what Qt's
// decoders say, or a file chosen as UTF-8 would be refused as no UTF-8.
// Short runs of bytes drawn mostly from around the edges of the forms.
void TextInputTest::utf8AsQtChecksIt()
{
    // A fixed seed gives the same runs each time, so a failure can be repeated.
    std::mt19937 random(20251215);
    static const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                          0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                          0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int n = 0; n < 200000; ++n) {
        QByteArray bytes;
        // Lengths run from 0 to 6, so empty input is checked as well. One byte in four is any
        // value; the others come from the edges, such as E0, ED, F0 and F4, whose second byte has
        // a narrower range than usual.
        for (unsigned length = random() % 7; length > 0; --length)
            bytes += char(random() % 4 == 0 ? random() % 256 : edges[random() % std::size(edges)]);
        const bool qt = QByteArrayView(bytes).isValidUtf8();
        // The size is passed along because the runs may hold zero bytes, at which a plain C string
        // would end.
        if (isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))) != qt)
            QFAIL(qPrintable(QStringLiteral("%1: Qt says %2")
                                 .arg(QString::fromLatin1(bytes.toHex(' ')))
                                 .arg(qt)));
    }
}

QTEST_APPLESS_MAIN(TextInputTest)
#include "tst_textinput.moc"
