// The planner window: camera groups and sites in two tables over one
// GroupTable, the project total below them, files, undo, the clipboard and a
// recovery copy of unsaved work.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <QUndoStack>

#include <memory>
#include <utility>
#include <vector>

#include "planfile.h"
#include "plantable.h"
#include "recovery.h"
#include "reportcontent.h"

class Ui_PlannerWindow;

class QLabel;
class QLineEdit;

namespace planner {

class SheetView;
class GroupFilter;
class ReadingView;

// The calculator's interface font, for the whole application.
void installInterfaceFont();
// The planner's, the planning library's and the report's Chinese catalogues
// under a Chinese locale or for lang "zh"; none for "en".
void installCatalogues(const QString &lang);

class PlannerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit PlannerWindow(QWidget *parent = nullptr);
    ~PlannerWindow() override;

    // Opens the file, asking first about unsaved changes; false when the
    // user declined or the file was refused (a message says why).
    bool openFile(const QString &path);
    // Takes the file's groups as a new plan that has not been saved.
    bool openAsNew(const QString &path);
    // The same for the calculator's hand-over file, which is removed once
    // read: it is the calculator's, never the user's.
    bool openHandOver(const QString &path);
    bool saveFile(const QString &path);
    // The plan as its report shows it, with how its file was read.
    planning::ReportContent planReport() const;
    // The report of the plan as a PDF file; false, after saying why, when it
    // cannot be written.
    bool exportReport(const QString &path);
    // Offers the recovery copy that a session which ended without saving
    // left behind.
    void offerRecovery();

    GroupTable *table() const { return groups; }
    QUndoStack *undoStack() const { return undo; }
    QString fileName() const { return currentFile; }
    void setRecoveryInterval(int milliseconds) { recoveryTimer.setInterval(milliseconds); }
    // Where this session keeps its recovery copy.
    QString recoveryFile() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void connectActions();
    void newPlan();
    void open();
    bool save();
    bool saveAs();
    bool saveAs(const QString &suggested);
    void chooseReport();
    void print();
    QString reportTitle() const;
    bool mayDiscard();
    void copy();
    void paste();
    void addRow(int below);
    SheetView *focusedView() const;
    void clearCells(SheetView *view);
    void cellMenu(SheetView *view, const QPoint &at);
    void duplicateRows();
    void deleteRows();
    void moveRows(int by);
    std::vector<std::pair<QLabel *, QLabel *>> totalLabels() const;
    void arrangeTotals();
    void showTotals();
    void updateTitle();
    void rememberRecent(const QString &path);
    void fillRecentMenu();
    void changed();
    void writeRecovery();
    void dropRecovery();
    bool load(const QString &path, bool asNew);
    void take(PlanContents contents, const QString &path, bool asNew, PlanFileInfo info = {});
    void fitTextColumns();
    void addFilterBox();
    void preferences();
    void projectInformation();
    void showReading(const QString &path, const planning::ReadingPlan &reading, bool skipHidden,
                     const std::vector<planning::ColumnMap> &maps, bool workbook,
                     std::uint64_t headerRow = 0);
    void readAgain();
    std::vector<int> selectedRows() const;
    QModelIndexList chosenGroupCells() const;
    void noteShownRows(const QString &what);

    Ui_PlannerWindow *ui;
    GroupTable *groups;
    GroupFilter *shown = nullptr; // the groups as the table shows them
    QLineEdit *filterBox = nullptr;
    QTimer filterTimer;
    ReadingView *readingView = nullptr;
    QString readingFile;   // the file the plan was read from
    QStringList fileNotes; // how it was read
    QUndoStack *undo;
    QString currentFile;
    PlanFileInfo fileInfo;           // of currentFile
    bool unsavedWithoutUndo = false; // a new plan from elsewhere, or a restored one
    QTimer recoveryTimer;
    Recovery recovery;
    bool recoveryWarned = false; // told that no copy can be written
};

} // namespace planner
