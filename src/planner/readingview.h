// How a file was read, shown before its plan is taken: each column of its
// header with the field it feeds, which the user may change (or carry the
// column as their own), the rows set aside, the hidden rows and the merged
// cells read; whether to leave the hidden rows out, and whether to read every
// sheet of a workbook.
#pragma once

#include <QFrame>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "headers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace planner {

// Whether a reading has more to it than a header of the program's own
// names: a text file that reads as both UTF-8 and GB18030 where the choice
// is worth a word, a column read by the unit in its header, rows set aside,
// hidden rows or merged cells filled, or a workbook read sheet by sheet.
bool worthShowing(const planning::ReadingPlan &reading);
// The notes of a reading in the window's words, one per line.
QStringList readingNotes(const planning::ReadingPlan &reading);

// A panel below the tables: the file's columns with a chooser each, the
// notes (a text file's encoding first), whether to leave hidden rows out,
// and a button to read again.
class ReadingView : public QFrame {
    Q_OBJECT

public:
    explicit ReadingView(QWidget *parent = nullptr);

    // How the file was read, with the choices it was read with; every
    // sheet may be read when it is a workbook.
    // headerRow: the header's row as the file was asked to be read with, 0
    // when it was found.
    void setReading(const planning::ReadingPlan &reading, const QString &file, bool skipHidden,
                    const std::vector<planning::ColumnMap> &maps, bool workbook = false,
                    std::uint64_t headerRow = 0);
    // The columns read as the user chose, by their letters: those chosen
    // before and those changed since.
    std::vector<planning::ColumnMap> maps() const;
    bool skipHidden() const;
    bool allSheets() const;
    // The header's row to read the file with: the one the user chose, 0 to
    // find it.
    std::uint64_t headerRow() const;

signals:
    void readAgain();

private:
    void update();

    QLabel *title;
    QTableWidget *table;
    QListWidget *notes;
    QCheckBox *leaveHidden;
    QCheckBox *everySheet;
    QSpinBox *headerAt;
    std::uint64_t headerRead = 0, headerNamed = 0;
    QPushButton *again;
    std::vector<QComboBox *> choosers;
    std::vector<int> chosen; // each chooser's choice as read
    std::vector<planning::ColumnMap> before;
    bool hiddenSkipped = false;
    bool sheetsRead = false;
};

} // namespace planner
