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

QString howText(How how, std::string_view unit)
{
    switch (how) {
    case How::Name:
        return ReadingView::tr("its name");
    case How::Alias:
        return ReadingView::tr("another name for it");
    case How::Unit:
        return ReadingView::tr("the unit in its header; plain numbers in %1")
            .arg(QString::fromUtf8(unit.data(), qsizetype(unit.size())));
    case How::Mapped:
        return ReadingView::tr("your choice");
    case How::Carried:
        return ReadingView::tr("your own column");
    case How::Result:
        return ReadingView::tr("a result of this program, left out");
    case How::Empty:
        return ReadingView::tr("no header, left out");
    }
    return {};
}

// Rows as the window names them; with their sheet, where a workbook is read
// sheet by sheet, as storage-plan does.
QString lines(const std::string &sheet, std::uint64_t first, std::uint64_t last)
{
    if (!sheet.empty())
        return planning::linesName(sheet, first, last);
    return last > first ? ReadingView::tr("lines %1–%2").arg(first).arg(last)
                        : ReadingView::tr("line %1").arg(first);
}

QString lines(const RowNote &note) { return lines(note.sheet, note.line, note.lastLine); }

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
    for (const planning::ReadingPlan::Sheet &sheet : reading.sheets)
        if (sheet.skipped)
            notes.append(planning::skippedSheetNote(sheet));
    for (const RowNote &note : reading.rows) {
        switch (note.why) {
        case RowNote::SumRow:
            notes.append(ReadingView::tr("%1: a row of sums ('%2'), left out")
                             .arg(lines(note), QString::fromStdString(note.text)));
            break;
        case RowNote::OwnRow:
            notes.append(ReadingView::tr("%1: a site or total row of this program, left out")
                             .arg(lines(note)));
            break;
        case RowNote::Hidden:
            notes.append(ReadingView::tr("%1: hidden in the sheet, planned").arg(lines(note)));
            break;
        case RowNote::HiddenSkipped:
            notes.append(ReadingView::tr("%1: hidden in the sheet, left out").arg(lines(note)));
            break;
        case RowNote::Disagrees:
            notes.append(ReadingView::tr("%1: %2 '%3' disagrees with '%4' on %5; the site "
                                         "shows '%4', refused until you set it")
                             .arg(lines(note), fieldTitle(note.column),
                                  QString::fromStdString(note.text),
                                  QString::fromStdString(note.other),
                                  lines(note.otherSheet, note.otherLine, note.otherLine)));
            break;
        case RowNote::ChannelsMerged:
            notes.append(ReadingView::tr("%1: one channels cell merged over the rows; the first "
                                         "row keeps the count, write each other row's own")
                             .arg(lines(note)));
            break;
        case RowNote::SumHardware:
        case RowNote::SumHardwareIgnored:
        case RowNote::Unnamed:
        case RowNote::Placeholder:
        case RowNote::UnitsRow:
        case RowNote::SiteOnSheets:
        case RowNote::CarriedLeftOut:
        case RowNote::LongFormat:
            notes.append(planning::rowNoteMessage(note));
            break;
        case RowNote::NoResult:
            notes.append(ReadingView::tr("%1: formulas without saved results in column %2; the "
                                         "rows are refused until you edit them, or open the "
                                         "workbook in Excel or WPS and save it again")
                             .arg(lines(note), QString::fromStdString(note.text)));
            break;
        case RowNote::NoResultCarried:
            notes.append(planning::noResultNote(note));
            break;
        case RowNote::ExtraFields:
            notes.append(ReadingView::tr("%1: %2 fields where the header has %3; the row is "
                                         "refused until you edit it")
                             .arg(lines(note))
                             .arg(note.fields)
                             .arg(note.headerFields));
            break;
        case RowNote::SiteSpelling:
            notes.append(ReadingView::tr("%1: site '%2' is the site '%3' of line %4 written "
                                         "another way; planned as one site")
                             .arg(lines(note), QString::fromStdString(note.text),
                                  QString::fromStdString(note.other),
                                  QString::number(note.otherLine)));
            break;
        }
    }
    for (const planning::XlsxMerge &range : reading.merged)
        notes.append(planning::mergedNote(range));
    for (const planning::ReadingPlan::Sheet &sheet : reading.sheets)
        for (const planning::XlsxMerge &range : sheet.merged)
            notes.append(planning::mergedNote(range, sheet.name));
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
    headerRead = reading.headerLine;
    headerNamed = headerRow;
    {
        const QSignalBlocker quiet(headerAt);
        headerAt->setValue(int(qMax<std::uint64_t>(headerRead, 1)));
        headerAt->setEnabled(headerRead != 0);
    }
    before = maps;
    // Read sheet by sheet, the columns shown are the first sheet's read,
    // and a choice reads that column of every sheet.
    const auto firstRead = std::find_if(reading.sheets.begin(), reading.sheets.end(),
                                        [](const auto &sheet) { return !sheet.skipped; });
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
    choosers.clear();
    chosen.clear();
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
        chooser->setCurrentIndex(note.column ? qMax(0, chooser->findData(int(*note.column))) : 0);
        chooser->setEnabled(note.how != How::Result && note.how != How::Empty);
        connect(chooser, &QComboBox::currentIndexChanged, this, &ReadingView::update);
        table->setCellWidget(row, 1, chooser);
        QString how = howText(note.how, note.unit);
        if (note.daysEach > 1)
            how += planning::tr("; %1 days each").arg(note.daysEach);
        table->setItem(row, 2, new QTableWidgetItem(how));
        choosers.push_back(chooser);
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
    update();
}

// Reading again is offered once something is chosen otherwise.
void ReadingView::update()
{
    bool changed = leaveHidden->isChecked() != hiddenSkipped ||
                   everySheet->isChecked() != sheetsRead ||
                   (headerAt->isEnabled() && std::uint64_t(headerAt->value()) != headerRead);
    for (std::size_t i = 0; i < choosers.size(); ++i)
        changed = changed || choosers[i]->currentIndex() != chosen[i];
    again->setEnabled(changed);
}

std::vector<planning::ColumnMap> ReadingView::maps() const
{
    std::vector<planning::ColumnMap> maps;
    for (std::size_t i = 0; i < choosers.size(); ++i) {
        const std::string letters = planning::columnLetters(i);
        if (choosers[i]->currentIndex() == chosen[i]) {
            // Kept as chosen before.
            for (const planning::ColumnMap &map : before)
                if (map.header == letters)
                    maps.push_back(map);
            continue;
        }
        const QVariant field = choosers[i]->currentData();
        maps.push_back(
            {letters, field.isValid() ? std::optional(Column(field.toInt())) : std::nullopt});
    }
    return maps;
}

bool ReadingView::skipHidden() const { return leaveHidden->isChecked(); }

bool ReadingView::allSheets() const { return everySheet->isChecked(); }

std::uint64_t ReadingView::headerRow() const
{
    const auto chosen = std::uint64_t(headerAt->value());
    return headerAt->isEnabled() && chosen != headerRead ? chosen : headerNamed;
}

} // namespace planner
