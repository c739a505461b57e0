// Fuzz target over the workbook reader. Any bytes in: either the workbook is
// refused with a message, or its rows come out within the limits, each with
// at most Excel's 16384 cells and no more text than the parts inflated to.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "xlsxreader.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    planning::XlsxLimits limits;
    limits.inflatedBytes = 1 << 20; // small, so that a run stays fast
    limits.rows = 1000;
    std::uint64_t rows = 0, bytes = 0;
    try {
        planning::readXlsx(
            QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), {},
            [&](std::uint64_t row, const std::vector<std::string> &cells) {
                if (row == 0 || row > limits.rows || ++rows > limits.rows)
                    broken("a row beyond the limit");
                if (cells.empty() || cells.size() > 16384)
                    broken("a row of no cell or more than 16384");
                for (const std::string &cell : cells)
                    bytes += cell.size();
                // Shared strings may repeat; each cell of text is at most
                // what was inflated, and numbers at most 24 characters.
                if (bytes > rows * 16384 * std::uint64_t(limits.inflatedBytes + 24))
                    broken("more text than the parts hold");
            },
            limits);
    } catch (const planning::XlsxFailure &failure) {
        if (failure.message.isEmpty())
            broken("a refusal without a message");
    }
    return 0;
}
