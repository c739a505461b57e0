// Text files as spreadsheet programs save them: the encoding found from a
// byte-order mark or the first 64 KiB (as chooseEncoding finds it, and
// chooseReading when they read as GB18030 too) and the delimiter from the
// header line. Decodes as it goes, so that standard input
// still streams.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <optional>

#include "textencoding.h"

namespace planning {

// Bytes that are not text in the chosen encoding.
struct TextFailure {
    QString message;
};

class TextDecoder {
public:
    // How much of the start decides the encoding.
    static constexpr qsizetype window = qsizetype(encodingWindow);

    // forced: an encoding that QStringDecoder knows; empty to find it.
    explicit TextDecoder(const QString &forced = {});

    // Takes the next bytes and returns the UTF-8 text of the whole lines so
    // far (nothing while the start is gathered); throws TextFailure.
    QByteArray feed(QByteArrayView bytes);
    // Takes the end of the file and returns the rest of the text.
    QByteArray finish();

    // The encoding chosen and why, once chosen; no reason code for an
    // encoding the user named.
    QString encoding() const { return name; }
    QString reason() const { return why; }
    std::optional<EncodingReason> reasonCode() const { return code; }

private:
    void choose(bool atEnd);
    QByteArray decode(bool atEnd);
    void handOut(QByteArrayView utf8); // counts the lines of text returned
    [[noreturn]] void refuse(QByteArrayView utf8Before);

    QString forced;
    QString name, why;
    std::optional<EncodingReason> code;
    std::optional<QStringDecoder> decoder; // empty for UTF-8, which is checked only
    QByteArray pending;                    // bytes not yet decoded
    qsizetype searched = 0;                // of pending, the bytes searched for a line break
    std::uint64_t fed = 0;                 // bytes taken so far
    std::uint64_t lines = 0;               // line breaks handed out so far
    char lastByte = 0;                     // the last byte handed out
    bool chosen = false;
};

} // namespace planning
