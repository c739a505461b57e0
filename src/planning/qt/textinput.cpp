#include "textinput.h"

#include <algorithm>

#include "messages.h"
#include "textencoding.h"

namespace planning {

namespace {

const QByteArray utf8Bom = "\xEF\xBB\xBF";

// The line breaks in the text: LF, CR, and CRLF once; before is the byte
// ahead of the text. Written so that the compiler vectorises it.
std::uint64_t lineBreaks(QByteArrayView text, char before)
{
    if (text.isEmpty())
        return 0;
    const char *c = text.data();
    std::uint64_t breaks = c[0] == '\r' || (c[0] == '\n' && before != '\r');
    for (qsizetype i = 1; i < text.size(); ++i)
        breaks += (c[i] == '\r') | ((c[i] == '\n') & (c[i - 1] != '\r'));
    return breaks;
}

// Where the line that begins at start ends: at its CR or LF, or -1.
qsizetype lineEnd(QByteArrayView text, qsizetype start)
{
    const auto end = std::find_if(text.begin() + start, text.end(),
                                  [](char c) { return c == '\n' || c == '\r'; });
    return end == text.end() ? -1 : end - text.begin();
}

} // namespace

TextDecoder::TextDecoder(const QString &forced) : forced(forced) {}

QByteArray TextDecoder::feed(QByteArrayView bytes)
{
    pending.append(bytes);
    fed += std::uint64_t(bytes.size());
    if (!chosen) {
        if (pending.size() < window)
            return {};
        choose(false);
    }
    return decode(false);
}

QByteArray TextDecoder::finish()
{
    if (!chosen)
        choose(true);
    return decode(true);
}

void TextDecoder::choose(bool atEnd)
{
    chosen = true;
    if (!forced.isEmpty()) {
        // Made in place: a decoder through ICU that is moved reports no errors.
        decoder.emplace(qPrintable(forced));
        name = QString::fromLatin1(decoder->name());
        why = encodingReason(std::nullopt);
        if (name == QLatin1String("UTF-8"))
            decoder.reset();
    } else {
        const std::string_view start(pending.constData(),
                                     std::size_t(std::min(pending.size(), window)));
        EncodingChoice choice = chooseEncoding(start, atEnd);
        if (choice.gb18030Too) {
            // At the end, a sequence cut short is an error, not bytes to wait for.
            QStringDecoder gb18030("GB18030", atEnd ? QStringDecoder::Flag::Stateless
                                                    : QStringDecoder::Flag::Default);
            const QString decoded = gb18030(QByteArrayView(start.data(), qsizetype(start.size())));
            const QByteArray text = decoded.toUtf8();
            if (!gb18030.hasError())
                choice = chooseReading(
                    start, std::string_view(text.constData(), std::size_t(text.size())));
        }
        if (choice.encoding == Encoding::Utf16LE)
            decoder.emplace(QStringConverter::Utf16LE);
        else if (choice.encoding == Encoding::Utf16BE)
            decoder.emplace(QStringConverter::Utf16BE);
        else if (choice.encoding == Encoding::Gb18030)
            decoder.emplace("GB18030");
        name = QString::fromLatin1(encodingName(choice.encoding));
        why = encodingReason(choice.reason);
        code = choice.reason;
    }
    if (!decoder && pending.startsWith(utf8Bom))
        pending.remove(0, utf8Bom.size());
}

QByteArray TextDecoder::decode(bool atEnd)
{
    if (decoder) {
        const QString text = (*decoder)(pending);
        pending.clear();
        if (decoder->hasError()) {
            const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
            refuse(text.first(std::max<qsizetype>(bad, 0)).toUtf8());
        }
        QByteArray utf8 = text.toUtf8();
        // A code unit that the end cuts short stays in the decoder, unseen;
        // the count of bytes shows it.
        const int unit = name.startsWith(QLatin1String("UTF-16"))   ? 2
                         : name.startsWith(QLatin1String("UTF-32")) ? 4
                                                                    : 1;
        if (atEnd && fed % unit != 0)
            refuse(utf8);
        handOut(utf8);
        return utf8;
    }
    // UTF-8 is checked and handed on as it is, in whole lines. The bytes held
    // back hold no line break, so only those that came since are searched.
    qsizetype end = pending.size();
    if (!atEnd) {
        const QByteArrayView fresh = QByteArrayView(pending).sliced(searched);
        const qsizetype lastBreak = std::max(fresh.lastIndexOf('\n'), fresh.lastIndexOf('\r'));
        end = lastBreak < 0 ? 0 : searched + lastBreak + 1;
    }
    QByteArray whole;
    if (end == pending.size())
        whole = std::exchange(pending, {});
    else {
        whole = pending.first(end);
        pending.remove(0, end);
    }
    // Only the span from the first to the last byte above ASCII can be
    // wrong; checking it alone is much faster than decoding the text.
    const auto high = [](char c) { return (c & 0x80) != 0; };
    const auto first = std::find_if(whole.cbegin(), whole.cend(), high);
    const auto last = std::find_if(whole.crbegin(), whole.crend(), high).base();
    if (first != whole.cend() && !QByteArrayView(first, last).isValidUtf8()) {
        qsizetype start = 0;
        for (qsizetype next; (next = lineEnd(whole, start)) >= 0; start = next + 1)
            if (!QByteArrayView(whole).sliced(start, next - start).isValidUtf8())
                break;
        refuse(whole.first(start));
    }
    searched = pending.size();
    handOut(whole);
    return whole;
}

void TextDecoder::handOut(QByteArrayView utf8)
{
    lines += lineBreaks(utf8, lastByte);
    if (!utf8.isEmpty())
        lastByte = utf8.back();
}

void TextDecoder::refuse(QByteArrayView utf8Before)
{
    const std::uint64_t line = lines + lineBreaks(utf8Before, lastByte) + 1;
    QString message = undecodableMessage(line, name, code);
    if (forced.isEmpty())
        message += tr("; name the file's encoding with --encoding");
    throw TextFailure{message};
}

} // namespace planning
