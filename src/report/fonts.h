// The report's fonts, and a font measured on the device the report is drawn
// on.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <utility>

class QPaintDevice;

namespace report {

// Latin text in DejaVu Sans, Chinese in WenQuanYi Micro Hei: both TrueType
// fonts whose glyphs Qt embeds as text that PDF readers can search and copy.
// (Noto Sans CJK maps several ideographs back to radicals and loses digits.)
QFont reportFont(double points, bool bold = false);

// A font with its metrics on the device, made once. Measuring is most of
// the layout's work, and shaping a text to measure it costs far more than
// adding up its characters' advances, which are kept as they are asked for.
// (Neither font kerns digits.)
struct Face {
    Face(double points, bool bold, const QPaintDevice &device);
    double advance(const QString &text) const;
    // The glyphs of a text in the first family, set one after another, and
    // its advance; false when the family lacks one of them (a Chinese
    // character, say). Drawing glyphs found once skips shaping the text,
    // which is most of the cost of drawing it.
    bool glyphs(const QString &text, QGlyphRun &run, double &advance) const;

    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
    mutable QHash<char16_t, double> advances;
    mutable QHash<char16_t, std::pair<quint32, double>> glyphTable;
};

} // namespace report
