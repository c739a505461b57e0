/*
 * Turns planning phrases into text for the reader. A phrase is a tree: shown renders its parts
 * first, by calling itself, and then joins, lists or fills them into a sentence. Only sentences
 * and the list separator go through the catalogue.
 */
#include "phrases.h"

#include <QCoreApplication>
#include <QStringList>

namespace report {

QString shown(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The arguments go in in one pass, so that one's own %1 stays as it is.
QString shown(const planning::Phrase &phrase)
{
    using planning::Phrase;
    QStringList parts;
    for (const Phrase &part : phrase.parts)
        parts << shown(part);
    switch (phrase.kind) {
    case Phrase::Plain:
        return shown(phrase.text);
    case Phrase::Joined:
        return parts.join(QString());
    case Phrase::List:
        return parts.join(QCoreApplication::translate("report", ", "));
    case Phrase::Sentence:
        break;
    }
    // The sentence's own text is the key in the catalogue, so rewording it in the planning library
    // loses its translation.
    const QString text = QCoreApplication::translate("report", phrase.text.c_str());
    switch (parts.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(parts[0]);
    case 2:
        return text.arg(parts[0], parts[1]);
    case 3:
        return text.arg(parts[0], parts[1], parts[2]);
    default:
        // A sentence has at most four parts; debug builds check it.
        Q_ASSERT(parts.size() == 4);
        return text.arg(parts[0], parts[1], parts[2], parts[3]);
    }
}

} // namespace report
