/*
 * Turns text that arrives in chunks into UTF-8 and counts its lines, so that a failure can name
 * one. feed gathers bytes in pending until a window is full, then choose settles the encoding once
 * and decode hands out what is ready; finish chooses for a shorter text and drains the rest. With
 * UTF-8, decoder stays empty and the bytes pass through after a check; other encodings go through
 * QStringDecoder, which keeps its state between chunks. Invalid text ends in a thrown TextFailure.
 */
#include "textinput.h"

#include <algorithm>

#include "messages.h"

namespace planning {

namespace {

const QByteArray utf8Bom = "\xEF\xBB\xBF";

// The bytes without a multi-byte sequence that the end cuts short.
QByteArrayView withoutCutSequence(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.first(bytes.size() - back) : bytes;
    }
    return bytes;
}

// std::count, which the compiler vectorises, unlike QByteArray::count.
std::uint64_t lineBreaks(QByteArrayView text)
{
    return std::uint64_t(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TextDecoder::TextDecoder(const QString &forced) : forced(forced) {}

QByteArray TextDecoder::feed(QByteArrayView bytes)
{
    pending.append(bytes);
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
        QStringDecoder named(qPrintable(forced));
        // Qt's own name for the encoding, read before named is moved away: utf8 becomes UTF-8 here
        // and takes the path without a decoder.
        name = QString::fromLatin1(named.name());
        why = tr("named with --encoding");
        if (name != QLatin1String("UTF-8"))
            decoder.emplace(std::move(named));
    } else if (pending.startsWith(utf8Bom)) {
        name = QStringLiteral("UTF-8");
        why = tr("it begins with a byte-order mark");
    } else if (pending.startsWith("\xFF\xFE") || pending.startsWith("\xFE\xFF")) {
        const bool little = pending.startsWith("\xFF\xFE");
        decoder.emplace(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        name = QString::fromLatin1(decoder->name());
        why = tr("it begins with a byte-order mark");
    } else {
        QByteArrayView start = QByteArrayView(pending).first(std::min(pending.size(), window));
        if (!atEnd)
            start = withoutCutSequence(start);
        if (start.isValidUtf8()) {
            name = QStringLiteral("UTF-8");
            why = tr("its first 64 KiB are valid UTF-8");
        } else {
            decoder.emplace("GB18030");
            name = QStringLiteral("GB18030");
            why = tr("its first 64 KiB are not valid UTF-8");
        }
    }
    // For UTF-8, forced or found, the mark would otherwise become part of the first cell. UTF-16
    // marks stay in pending, as QStringDecoder drops them by default.
    if (!decoder && pending.startsWith(utf8Bom))
        pending.remove(0, utf8Bom.size());
}

QByteArray TextDecoder::decode(bool atEnd)
{
    if (decoder) {
        // The assignment to QString does the decoding, so pending may be cleared only after it.
        const QString text = (*decoder)(pending);
        pending.clear();
        if (decoder->hasError()) {
            // Without a replacement character in this chunk the index is -1, and the line where
            // the chunk begins is named.
            const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
            refuse(text.first(std::max<qsizetype>(bad, 0)).toUtf8());
        }
        QByteArray utf8 = text.toUtf8();
        lines += lineBreaks(utf8);
        return utf8;
    }
    // UTF-8 is checked and handed on as it is, in whole lines.
    const qsizetype end = atEnd ? pending.size() : pending.lastIndexOf('\n') + 1;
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
        // Checks line by line until one fails; start then marks where it begins. If none with a
        // break fails, the fault is in the last, unfinished line.
        qsizetype start = 0;
        for (qsizetype next; (next = whole.indexOf('\n', start)) >= 0; start = next + 1)
            if (!QByteArrayView(whole).sliced(start, next - start).isValidUtf8())
                break;
        refuse(whole.first(start));
    }
    lines += lineBreaks(whole);
    return whole;
}

void TextDecoder::refuse(QByteArrayView utf8Before)
{
    // With 100 breaks handed out before and 4 in this chunk ahead of the fault, the line is 105.
    const std::uint64_t line = lines + lineBreaks(utf8Before) + 1;
    QString message = tr("line %1 is not valid %2 text (%3)").arg(line).arg(name, why);
    if (forced.isEmpty())
        message += tr("; name the file's encoding with --encoding");
    throw TextFailure{message};
}

char findDelimiter(QByteArrayView line)
{
    int counts[3] = {0, 0, 0};
    static const char delimiters[] = {',', '\t', ';'};
    bool quoted = false;
    for (char c : line) {
        // Delimiters inside quotes do not count: "a,b";c;d holds no comma and two semicolons,
        // which gives the semicolon.
        if (c == '"')
            quoted = !quoted;
        for (int d = 0; d < 3 && !quoted; ++d)
            counts[d] += c == delimiters[d];
    }
    const int *most = std::max_element(counts, counts + 3);
    return *most == 0 ? ',' : delimiters[most - counts];
}

} // namespace planning
