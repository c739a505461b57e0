/*
 * Reads a user's table of rates over a copy of a base table, and writes a table out as CSV. The
 * reader hands the text to TextRows, whose callback checks a row's cells from left to right and
 * then replaces or adds a rate. The callback reports through the locals problem and any, which are
 * looked at once the rows are finished; the first problem discards the whole result, so a table is
 * never returned half read.
 */
#include "ratefile.h"

#include <optional>
#include <utility>

#include "textrows.h"

namespace planning {

namespace {

const char *const ownSource = "the user's table";

} // namespace

// The rate is held in ten-thousandths. 15000 gives 1 and 5000, so 1.5; 500 gives 0 and 500, padded
// to 0500 and then stripped to 0.05. Without the padding it would read 0.5.
std::string mbpsText(sizing::Decimal mbps)
{
    std::string text = std::to_string(mbps.tenThousandths / 10000);
    std::uint64_t fraction = mbps.tenThousandths % 10000;
    if (fraction == 0)
        return text;
    std::string digits = std::to_string(fraction);
    digits.insert(0, 4 - digits.size(), '0');
    // Ends before the digits run out, as a fraction of zero has returned above.
    while (digits.back() == '0')
        digits.pop_back();
    return text + "." + digits;
}

std::variant<RateTable, RateFileProblem> readRateFile(std::string_view utf8, const RateTable &base)
{
    RateTable table = base;
    std::optional<RateFileProblem> problem;
    // first is cleared by the first row whatever it holds, so a later row can't pass for a header.
    // any stays false for a header alone, which then gives NoRows.
    bool first = true, any = false;
    TextRows rows([&](std::uint64_t line, std::vector<std::string_view> &cells, std::size_t) {
        // Rows may still come after a problem; skipping them keeps the first one, with its line
        // and text.
        if (problem)
            return;
        const auto cell = [&](std::size_t i) {
            return i < cells.size() ? cells[i] : std::string_view();
        };
        const auto resolution = readResolution(cell(0));
        // A header names no resolution, and no codec or rate either: a first
        // row of figures under a misspelt resolution is refused, not skipped.
        if (std::exchange(first, false) && std::holds_alternative<Misread>(resolution) &&
            (std::holds_alternative<Misread>(readCodec(cell(1))) ||
             std::holds_alternative<Misread>(readFourDecimals(cell(2), true))))
            return;
        if (std::holds_alternative<Misread>(resolution)) {
            problem = {RateFileProblem::NoResolution, line, std::string(cell(0))};
            return;
        }
        const auto codec = readCodec(cell(1));
        if (std::holds_alternative<Misread>(codec)) {
            problem = {RateFileProblem::NoCodec, line, std::string(cell(1))};
            return;
        }
        const auto mbps = readFourDecimals(cell(2), true);
        // Asks for a Decimal instead of ruling out Misread, so that whatever else the reading
        // yields is refused too, and so is a rate of zero.
        if (!std::holds_alternative<sizing::Decimal>(mbps) ||
            std::get<sizing::Decimal>(mbps).tenThousandths == 0) {
            problem = {RateFileProblem::NoRate, line, std::string(cell(2))};
            return;
        }
        RateTable::Rate rate{std::get<Resolution>(resolution), std::get<Codec>(codec),
                             std::get<sizing::Decimal>(mbps),
                             std::string(nameText(withoutFormulaGuard(nameText(cell(3)))))};
        any = true;
        // The search also meets rates added by earlier rows, so of two rows for the same
        // resolution and codec the later one wins.
        for (RateTable::Rate &old : table.rates)
            if (old.resolution == rate.resolution && old.codec == rate.codec) {
                // The old source must be taken before the rate is overwritten.
                if (rate.source.empty())
                    rate.source = old.source;
                old = std::move(rate);
                return;
            }
        if (rate.source.empty())
            rate.source = ownSource;
        table.rates.push_back(std::move(rate));
    });
    // Dropped before the rows are split, or the mark would become part of the first cell.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (utf8.substr(0, byteOrderMark.size()) == byteOrderMark)
        utf8.remove_prefix(byteOrderMark.size());
    rows.feed(utf8);
    rows.finish();
    if (problem)
        return *problem;
    if (!any)
        return RateFileProblem{RateFileProblem::NoRows, 0, {}};
    return table;
}

std::string rateFileText(const RateTable &table)
{
    std::string out = "分辨率,编码格式,码流(Mbps),来源\r\n";
    for (const RateTable::Rate &rate : table.rates) {
        out += resolutionName(rate.resolution);
        out += ',';
        out += codecName(rate.codec);
        out += ',';
        out += mbpsText(rate.mbps);
        out += ',';
        // The source is free text and may hold commas or quotes, so it goes through the CSV
        // quoting; the other cells are names and numbers the program writes itself.
        appendCsvText(out, rate.source);
        out += "\r\n";
    }
    return out;
}

} // namespace planning
