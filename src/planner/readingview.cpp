/*
 * Shows how a file was read and gathers the user's choices for reading it again; it reads no file
 * itself. setReading() fills the widgets and remembers their state as read, and update() compares
 * the two to enable the Read again button. That button emits readAgain(), after which maps(),
 * skipHidden(), allSheets() and headerRow() give the choices to read with. These depend on the
 * remembered state, so they hold for the latest setReading().
 */
#include "readingview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include "messages.h"
#include "plantable.h"
#include "readingwords.h"

namespace planner {

namespace {

using planning::Column;
using How = planning::HeaderMatch::How;
using RowNote = planning::ReadingPlan::RowNote;

// The fields a column can feed, in the order of a planning file, named as
// the tables name them.
const Column fields[] = {Column::Site, Column::Group, Column::Rate, Column::Channels,
                         Column::Days, Column::Hours, Column::Cbr,  Column::Disk,
                         Column::Bays, Column::Raid,  Column::Head, Column::Shelves};

// Rows already left out count too; otherwise the check box would be disabled after such a reading
// and the rows could not be brought back.
bool hidden(const RowNote &note)
{
    return note.why == RowNote::Hidden || note.why == RowNote::HiddenSkipped;
}

} // namespace

bool worthShowing(const planning::ReadingPlan &reading)
{
    return !reading.rows.empty() || !reading.merged.empty() || !reading.sheets.empty() ||
           (reading.encodingReason && planning::worthNoting(*reading.encodingReason)) ||
           std::any_of(reading.columns.begin(), reading.columns.end(),
                       [](const auto &note) { return note.how == How::Unit; });
}

QStringList readingNotes(const planning::ReadingPlan &reading)
{
    QStringList notes;
    for (const planning::Words &note : planning::readingNotesWords(reading))
        notes.append(planning::say(note));
    return notes;
}

ReadingView::ReadingView(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("readingView"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QGridLayout(this);
    title = new QLabel(this);
    title->setWordWrap(true);
    table = new QTableWidget(0, 3, this);
    table->setHorizontalHeaderLabels({tr("Column"), tr("Read as"), tr("Because of")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    notes = new QListWidget(this);
    leaveHidden = new QCheckBox(tr("Leave out the rows hidden in the sheet"), this);
    everySheet = new QCheckBox(tr("Read every sheet"), this);
    everySheet->setToolTip(tr("Every sheet with a header into one plan; a sheet with no site "
                              "column is one site named by the sheet"));
    headerAt = new QSpinBox(this);
    // Starts at 1, as 0 stands for no row: no header read, or none asked for.
    headerAt->setRange(1, 1048576);
    headerAt->setPrefix(tr("Header on row "));
    headerAt->setToolTip(tr("The row of the header, where another row was taken for it"));
    again = new QPushButton(tr("Read again"), this);
    auto *close = new QPushButton(tr("Close"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(leaveHidden);
    buttons->addWidget(everySheet);
    buttons->addWidget(headerAt);
    buttons->addStretch();
    buttons->addWidget(again);
    buttons->addWidget(close);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(table, 1, 0);
    layout->addWidget(notes, 1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    setMaximumHeight(fontMetrics().height() * 12);
    // ReadingView::update hides QWidget's update(), which repaints, so this name means the
    // comparison below; the signals' arguments are dropped.
    connect(leaveHidden, &QCheckBox::toggled, this, &ReadingView::update);
    connect(everySheet, &QCheckBox::toggled, this, &ReadingView::update);
    connect(headerAt, &QSpinBox::valueChanged, this, &ReadingView::update);
    connect(again, &QPushButton::clicked, this, &ReadingView::readAgain);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void ReadingView::setReading(const planning::ReadingPlan &reading, const QString &file,
                             bool skipHidden, const std::vector<planning::ColumnMap> &maps,
                             bool workbook, std::uint64_t headerRow)
{
    // The row the header was read from and the row asked for are kept apart, as headerRow() must
    // tell a header that was found from one that was named.
    headerRead = reading.headerLine;
    headerNamed = headerRow;
    {
        // Keeps update() from comparing new values with the former reading's state; it runs once
        // at the end instead.
        const QSignalBlocker quiet(headerAt);
        // With no header the box shows 1 but is disabled, which update() and headerRow() take as
        // no choice.
        headerAt->setValue(int(qMax<std::uint64_t>(headerRead, 1)));
        headerAt->setEnabled(headerRead != 0);
    }
    before = maps;
    // Read sheet by sheet, the columns shown are the first sheet's read,
    // and a choice reads that column of every sheet.
    const auto firstRead = std::find_if(reading.sheets.begin(), reading.sheets.end(),
                                        [](const auto &sheet) { return !sheet.skipped; });
    // When no sheet was read on its own, or each was skipped, the columns of the reading itself
    // are shown.
    const auto &columns = firstRead == reading.sheets.end() ? reading.columns : firstRead->columns;
    if (firstRead == reading.sheets.end())
        title->setText(tr("How %1 was read: the header is on line %2. Where a column is read "
                          "wrongly, choose what it holds and read the file again.")
                           .arg(file)
                           .arg(reading.headerLine));
    else
        title->setText(tr("How %1 was read, every sheet with a header into one plan: the "
                          "columns of the first, its header on %2. Where a column is read "
                          "wrongly, choose what it holds on every sheet and read the file again.")
                           .arg(file, planning::lineName(firstRead->name, firstRead->headerLine)));
    table->setRowCount(int(columns.size()));
    // The table owns the choosers and deletes them as it is refilled, so the old pointers must go.
    choosers.clear();
    chosen.clear();
    // Table row, file column, choosers and chosen share one index, from which maps() works out a
    // column's letters again.
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto &note = columns[std::size_t(row)];
        table->setItem(
            row, 0,
            new QTableWidgetItem(QString::fromStdString(planning::columnLetters(std::size_t(row))) +
                                 QLatin1String("  ") + QString::fromStdString(note.header)));
        auto *chooser = new QComboBox(table);
        chooser->addItem(tr("(your own column)"));
        for (Column field : fields)
            chooser->addItem(fieldTitle(field), int(field));
        // The first item is the user's own column, so a field sits one place after its place in
        // fields: Disk, at 7 there, is item 8. A field not offered gives -1 from findData and
        // falls back to item 0.
        chooser->setCurrentIndex(note.column ? qMax(0, chooser->findData(int(*note.column))) : 0);
        chooser->setEnabled(planning::columnChoosable(note));
        // Connected after the index is set, so that filling the table does not call update().
        connect(chooser, &QComboBox::currentIndexChanged, this, &ReadingView::update);
        table->setCellWidget(row, 1, chooser);
        table->setItem(row, 2, new QTableWidgetItem(planning::say(planning::columnHowWords(note))));
        choosers.push_back(chooser);
        // The index shown, not the field read, is what later choices are compared with.
        chosen.push_back(chooser->currentIndex());
    }
    table->resizeColumnsToContents();
    notes->clear();
    if (const QString encoding = planning::encodingNote(reading); !encoding.isEmpty())
        notes->addItem(encoding);
    notes->addItems(readingNotes(reading));
    notes->setVisible(notes->count() > 0);
    hiddenSkipped = skipHidden;
    const QSignalBlocker quiet(leaveHidden);
    leaveHidden->setChecked(skipHidden);
    leaveHidden->setEnabled(std::any_of(reading.rows.begin(), reading.rows.end(), hidden));
    sheetsRead = !reading.sheets.empty();
    const QSignalBlocker still(everySheet);
    everySheet->setChecked(sheetsRead);
    everySheet->setEnabled(workbook);
    // The signals were blocked, so the button must be set here for the new reading.
    update();
}

// Reading again is offered once something is chosen otherwise.
void ReadingView::update()
{
    // The header's row counts only while its box is enabled: with no header it shows 1 against a
    // headerRead of 0, which would look like a change.
    bool changed = leaveHidden->isChecked() != hiddenSkipped ||
                   everySheet->isChecked() != sheetsRead ||
                   (headerAt->isEnabled() && std::uint64_t(headerAt->value()) != headerRead);
    for (std::size_t i = 0; i < choosers.size(); ++i)
        changed = changed || choosers[i]->currentIndex() != chosen[i];
    again->setEnabled(changed);
}

// One map for each column whose chooser was changed since the reading, and the earlier maps of the
// columns left alone; a column neither changed nor mapped before gets none and is matched by the
// reader.
std::vector<planning::ColumnMap> ReadingView::maps() const
{
    std::vector<planning::ColumnMap> maps;
    for (std::size_t i = 0; i < choosers.size(); ++i) {
        const std::string letters = planning::columnLetters(i);
        // An unchanged chooser may show an earlier choice; without passing that map on, reading
        // again would lose it.
        if (choosers[i]->currentIndex() == chosen[i]) {
            // Kept as chosen before.
            for (const planning::ColumnMap &map : before)
                if (map.header == letters)
                    maps.push_back(map);
            continue;
        }
        // The item for the user's own column holds no data, so its map names no field.
        const QVariant field = choosers[i]->currentData();
        maps.push_back(
            {letters, field.isValid() ? std::optional(Column(field.toInt())) : std::nullopt});
    }
    return maps;
}

bool ReadingView::skipHidden() const { return leaveHidden->isChecked(); }

bool ReadingView::allSheets() const { return everySheet->isChecked(); }

// A header found on row 3 has headerRead 3 and headerNamed 0: left at 3 the box gives 0, so the
// header is looked for again, and moved to 5 it gives 5. After a reading asked for with row 5, an
// untouched box gives 5 again.
std::uint64_t ReadingView::headerRow() const
{
    const auto chosen = std::uint64_t(headerAt->value());
    return headerAt->isEnabled() && chosen != headerRead ? chosen : headerNamed;
}

} // namespace planner
