// The plan as a document to hand over: a PDF, A4 portrait, with the project
// summary, the assumptions, each site's groups, hardware and bay map, and
// every refusal. The planning library decides the content
// (planning::ReportBuilder); the report translates its sentences and lays
// it out, computing nothing else.
#pragma once

#include <QString>

#include "reportcontent.h"
#include "safeoutput.h"

class QLocale;
class QPagedPaintDevice;
class QTranslator;

namespace report {

// Draws the report on a paged device (a PDF writer, a printer), setting A4
// portrait pages; false when the device cannot be painted on (a file that
// cannot be opened, say). Needs a QGuiApplication.
bool render(const planning::ReportContent &content, QPagedPaintDevice &device);

// Writes the report as a PDF file in the path's place, whole or not at all;
// false, with the reason, when it cannot.
bool writePdf(const planning::ReportContent &content, const QString &path, QString *error);
// Writes the report as a PDF into the output, which the caller then commits
// (opening it first if it is not open); false, with the reason, when it cannot.
bool writePdf(const planning::ReportContent &content, planning::SafeOutput &output, QString *error);

// The report's message catalogue for the locale, from the library's
// resources; false when there is none (English needs none).
bool loadTranslation(QTranslator &translator, const QLocale &locale);

} // namespace report
