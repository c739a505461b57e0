// Why a row of a planning file has no numbers, as a code that each front
// end words: what the reader found, and what the plan found.
#pragma once

#include <cstdint>
#include <string>

#include "columns.h"
#include "project.h"

namespace planning {

// Why a row has no numbers, as a code.
struct RowReason {
    enum Kind {
        LabelNotSum,    // text: a sum's label on a row whose channels are no count
        SumDisagrees,   // text: a sum's label on a row of first channels, where the rows
                        // it closes have second
        ExtraFields,    // first: the fields given, second: the header's
        ChannelsMerged, // first to second: the rows one channels cell is merged over;
                        // column: Channels when the range begins in that column
        Values,         // the group's values, every problem that planGroup finds in them
        Plan,           // problem: the hardware's on a group row, the plan's on a site row
        Disagrees,      // column: text on line first disagrees with other on line second
        NoResult,       // column: its cell, named in text (D7), a formula whose result the
                        // workbook does not hold
        ShownRounded,   // column: a whole number's cell holds text, which the sheet shows
                        // rounded as other (35.6 as 36)
        GroupRefused,   // first: the line of the site's first refused group
        SitesRefused,   // first: how many
        TotalTooLarge,
        DotThousands, // column: a whole number's cell, text, writes a dot and three zeros
                      // where a dot may separate thousands (see dotThousands): in a file of
                      // semicolons or tabs, or kept as text in a workbook
    };
    explicit RowReason(Kind kind, std::uint64_t first = 0, std::uint64_t second = 0)
        : kind(kind), first(first), second(second)
    {
    }
    explicit RowReason(Problem problem) : kind(Plan), problem(problem) {}

    Kind kind = Values;
    Problem problem;
    std::uint64_t first = 0, second = 0;
    Column column = Column::Site;
    std::string text, other;
    // Where a workbook is read sheet by sheet, the sheet of the line first
    // (and of the rows to second), and that of the line second.
    std::string sheet, otherSheet;
};

// Whether the reason is the reading's own, about how the row stands in the
// file rather than its values: a plan opened from the file keeps the row
// refused for it until the row is edited.
inline bool readingReason(const RowReason &reason)
{
    return reason.kind == RowReason::LabelNotSum || reason.kind == RowReason::SumDisagrees ||
           reason.kind == RowReason::ExtraFields || reason.kind == RowReason::NoResult ||
           reason.kind == RowReason::ShownRounded || reason.kind == RowReason::DotThousands;
}

} // namespace planning
