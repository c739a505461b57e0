/*
 * Builds the report's fonts, and measures text and finds its glyphs character by character. Both
 * lookups fill tables inside the Face, keyed by UTF-16 unit, so even its const methods change it
 * and threads must not share one without a lock. A text they cannot take apart is measured whole
 * by Qt, or refused by glyphs.
 */
#include "fonts.h"

#include <QList>
#include <QPaintDevice>

namespace report {

QFont reportFont(double points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Members are initialised in the order they are declared: metrics and raw are built from font,
// which must stay ahead of them.
Face::Face(double points, bool bold, const QPaintDevice &device)
    : font(reportFont(points, bold)), metrics(font, &device),
      raw(QRawFont::fromFont(QFont(font, &device)))
{
}

double Face::advance(const QString &text) const
{
    double sum = 0;
    for (const QChar c : text) {
        // Half a surrogate pair has no width of its own, so the sum is dropped.
        if (c.isSurrogate())
            return metrics.horizontalAdvance(text);
        auto found = advances.constFind(c.unicode());
        if (found == advances.constEnd())
            found = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        sum += *found;
    }
    return sum;
}

bool Face::glyphs(const QString &text, QGlyphRun &run, double &advance) const
{
    if (!raw.isValid())
        return false;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    advance = 0;
    for (const QChar c : text) {
        auto found = glyphTable.constFind(c.unicode());
        if (found == glyphTable.constEnd()) {
            const QList<quint32> glyph = raw.glyphIndexesForString(QString(c));
            const quint32 index = glyph.size() == 1 && !c.isSurrogate() ? glyph[0] : 0;
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{index});
            found = glyphTable.insert(c.unicode(), {index, advances.value(0).x()});
        }
        // Index 0 is the missing glyph, and surrogates are stored as 0 too. run is still untouched
        // here, but advance may hold a partial sum.
        if (found->first == 0)
            return false;
        indexes << found->first;
        positions << QPointF(advance, 0);
        advance += found->second;
    }
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return true;
}

} // namespace report
