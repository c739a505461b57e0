/*
 * Plans a file given as text chunks or as a workbook, hands the answer rows to the sink and turns
 * refusals into BatchFailure with a message in the user's language. Text goes from feed through
 * the decoder and the record splitter to takeRow and the reader; a workbook's rows go from
 * readRows straight to the reader. Unless refused earlier, both end in finishRows. Text needs its
 * feed calls in file order and then one finish, while a workbook call finishes by itself.
 */
#include "batch.h"

#include "planmodel.h"
#include "textencoding.h"

#include <stdexcept>

#include "datecells.h"
#include "messages.h"
#include "presets.h"
#include "sumrows.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

// The callbacks capture this, so the planner must stay where it was built. A refused row gets its
// message from word before the caller's sink sees it; this->sink is the member, as the parameter
// of the same name hides it here.
BatchPlanner::BatchPlanner(const QString &encoding, Sink sink, HeaderSink header, NoteSink note)
    : sink(std::move(sink)), noteSink(std::move(note)),
      reader([this](BatchRow &row) { word(row), this->sink(row); }, std::move(header),
             [this](const ReadNote &note) {
                 if (noteSink)
                     noteSink(noteMessage(note));
             }),
      decoder(encoding), rows([this](std::uint64_t line, std::vector<std::string_view> &cells,
                                     std::size_t used) { takeRow(line, cells, used); },
                              [this](char delimiter) { reader.setTextDelimiter(delimiter); })
{
}

BatchPlanner::~BatchPlanner() = default;

void BatchPlanner::feed(const char *data, std::size_t size)
{
    // An Excel 97-2003 or WPS file is no text: it is kept (up to a limit) to
    // find out whether it holds a password, and refused at its end.
    if (!started) {
        // The first chunk alone decides between text and compound file; later chunks follow that
        // choice.
        started = true;
        compound = beginsAsCompoundFile(std::string_view(data, size));
    }
    if (compound) {
        // The size is tested before the append, so the kept bytes can pass 16 MiB by up to one
        // chunk; after that chunks are dropped.
        if (compoundBytes.size() < (std::size_t(16) << 20))
            compoundBytes.append(data, size);
        return;
    }
    try {
        const QByteArray text = decoder.feed(QByteArrayView(data, qsizetype(size)));
        noteEncoding();
        takeText(text);
    } catch (const TextFailure &failure) {
        throw BatchFailure{failure.message};
    }
}

void BatchPlanner::finish()
{
    if (compound)
        throw BatchFailure{holdsEncryptionInfo(compoundBytes)
                               ? tr("the workbook is saved with a password; save it without one "
                                    "and try again")
                               : tr("an Excel 97-2003 or WPS workbook (.xls, .et) is not read "
                                    "here; save it as an Excel workbook (.xlsx)")};
    try {
        // The decoder may still hold bytes, and may settle on an encoding only now, so its last
        // text takes the same path as in feed. rows.finish then gives out a last record without a
        // line end, before the reader is told to finish.
        const QByteArray text = decoder.finish();
        noteEncoding();
        takeText(text);
    } catch (const TextFailure &failure) {
        throw BatchFailure{failure.message};
    }
    try {
        rows.finish();
    } catch (const ReadRefusal &refusal) {
        throw BatchFailure{readMessage(refusal)};
    }
    finishRows();
}

// The encoding, once chosen, for the reading; and a note when the file
// reads as both UTF-8 and GB18030 and the choice is worth a word, ahead of
// any about its rows.
void BatchPlanner::noteEncoding()
{
    // Called after each decoded chunk: an empty name means not chosen yet, and the flag keeps the
    // note to one per file.
    if (encodingNoted || decoder.encoding().isEmpty())
        return;
    encodingNoted = true;
    reader.setEncoding(decoder.encoding().toStdString(), decoder.reasonCode());
    if (noteSink && decoder.reasonCode() && worthNoting(*decoder.reasonCode()))
        noteSink(tr("read as %1 (%2)").arg(decoder.encoding(), decoder.reason()));
}

void BatchPlanner::readWorkbook(const QString &path, const QString &sheet)
{
    readRows([&](const XlsxRowSink &rows, const XlsxSheetSink &every) {
        readXlsxFile(path, sheet, rows, {}, &sheets, &layout, every);
    });
}

void BatchPlanner::readWorkbookBytes(QByteArrayView bytes, const QString &sheet)
{
    // Holds the UTF-8 bytes that the sheet's string_view points to; it must outlive readRows.
    const QByteArray name = sheet.toUtf8();
    readRows([&](const XlsxRowSink &rows, const XlsxSheetSink &every) {
        readXlsx(std::string_view(bytes.data(), std::size_t(bytes.size())),
                 std::string_view(name.constData(), std::size_t(name.size())), rows, {}, &sheets,
                 &layout, every);
    });
}

void BatchPlanner::readRows(
    const std::function<void(const XlsxRowSink &, const XlsxSheetSink &)> &read)
{
    bool merged = false;
    XlsxSheetSink every;
    if (allSheets)
        every = [&](const std::string &name) {
            merged = false;
            reader.beginSheet(name);
        };
    try {
        read(
            [&](std::uint64_t row, const std::vector<XlsxCell> &present) {
                // Handed over once a sheet, on its first row: the move empties layout.merges, so
                // doing it again on the second row would replace the ranges with whatever the move
                // left. The sheet sink clears the flag when the next sheet begins.
                if (!merged) {
                    // The ranges are known once the sheet's rows begin.
                    reader.setWorkbook(std::move(layout.merges));
                    merged = true;
                }
                try {
                    reader.takeWorkbookRow(row, present, sheets.date1904, layout.hidden);
                } catch (const ReadRefusal &refusal) {
                    throw BatchFailure{readMessage(refusal, withOptions)};
                }
            },
            every);
    } catch (const XlsxRefusal &refusal) {
        throw BatchFailure{xlsxMessage(refusal)};
    }
    finishRows();
    // Once some sheet is read; else the refusal names every sheet.
    for (const ReadingPlan::Sheet &sheet : reader.readingPlan().sheets)
        if (sheet.skipped && noteSink)
            noteSink(skippedSheetNote(sheet));
}

std::uint64_t BatchPlanner::skippedSheets() const
{
    const auto &all = reader.readingPlan().sheets;
    std::uint64_t skipped = 0;
    // Each term adds 0 or 1. With a skipped cover first, a sheet that was read and a third skipped
    // for want of a header, the count is 1; a sheet skipped as a SummarySheet adds nothing
    // wherever it stands.
    for (std::size_t i = 0; i < all.size(); ++i)
        skipped += all[i].skipped && !(i == 0 && coverSheetName(all[i].name)) &&
                   all[i].skipped->kind != ReadRefusal::SummarySheet;
    return skipped;
}

void BatchPlanner::takeRow(std::uint64_t line, std::vector<std::string_view> &cells,
                           std::size_t used)
{
    // The refusal is worded here, inside the splitter's callback, because the handlers in takeText
    // and finish do not pass withOptions on. BatchFailure has no base class, so it goes through
    // them unchanged.
    try {
        reader.take(line, cells, used);
    } catch (const ReadRefusal &refusal) {
        throw BatchFailure{readMessage(refusal, withOptions)};
    }
}

void BatchPlanner::finishRows()
{
    try {
        reader.finish();
    } catch (const ReadRefusal &refusal) {
        // Read sheet by sheet, each sheet says why it was skipped.
        if (const auto &all = reader.readingPlan().sheets; !all.empty()) {
            QString message = tr("no sheet of the workbook has a header to plan by:");
            for (const ReadingPlan::Sheet &sheet : all)
                message += QLatin1String("\n  ") + skippedSheetNote(sheet);
            throw BatchFailure{message};
        }
        // The other sheets are named only when no header was found; a refusal after the header
        // concerns the sheet being read, and naming others would mislead.
        BatchFailure failure{readMessage(refusal, withOptions)};
        // The header may be on another sheet of the workbook.
        if (const std::string others = otherSheets(sheets); !reader.haveHeader() && !others.empty())
            failure.message +=
                (withOptions ? tr(" (in the sheet '%1'; the workbook's other sheets are %2: "
                                  "name one with --sheet)")
                             : tr(" (in the sheet '%1'; the workbook's other sheets are %2)"))
                    .arg(QString::fromStdString(sheets.read), QString::fromStdString(others));
        throw failure;
    }
}

void BatchPlanner::word(BatchRow &row) const
{
    if (!row.refused())
        return;
    FieldNames names;
    // Only a group row stands on a line of the file, so only its fields are named by cell. For
    // sites and the total, names stays empty and the default names apply. A field without a column
    // of its own falls back to its column name.
    if (row.kind == BatchRow::Group)
        names = [&](Field f) {
            const std::optional<std::size_t> at = reader.cellOf(f);
            if (!at)
                return nameOf(f, Naming::Column);
            return fieldInCell(f, reader.readingPlan().columns[*at].header, reader.workbook(),
                               row.line, *at, row.sheet);
        };
    row.error = rowMessage(row, names).toStdString();
}

// Decoded text, to be split into records.
void BatchPlanner::takeText(QByteArrayView text)
{
    try {
        rows.feed(std::string_view(text.data(), std::size_t(text.size())));
    } catch (const ReadRefusal &refusal) {
        throw BatchFailure{readMessage(refusal)};
    } catch (const std::runtime_error &error) {
        throw BatchFailure{QString::fromLatin1(error.what())};
    }
}

} // namespace planning
