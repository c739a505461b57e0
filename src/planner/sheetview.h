// A table that handles as a spreadsheet does: a click selects, typing on a
// cell replaces its text, F2 or a double click edits it in place, Enter
// commits and moves down, Tab moves right, Delete clears the selection. The
// window does the clearing, copying and pasting; the view tells it when.
// A right-click on the header sorts the view, and hides and shows columns.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace planner {

// Editors that fit each column: an editable list where the column offers
// choices (its text selected, so that typing replaces it), plain text
// otherwise. In an open editor, Ctrl+C, Ctrl+V and the like act on the
// editor's text, except a paste of several cells, which the view takes;
// every other shortcut with Ctrl reaches the window's menus.
class CellEditors : public QStyledItemDelegate {
    Q_OBJECT

public:
    CellEditors(QObject *parent, std::function<QStringList(int)> choices);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

signals:
    // A block of several cells is on the clipboard and the user pasted it
    // with an editor open; the editor was committed and closed.
    void blockPasted();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    std::function<QStringList(int)> choices;
};

class SheetView : public QTableView {
    Q_OBJECT

public:
    explicit SheetView(QWidget *parent = nullptr);

signals:
    // Delete or Backspace on selected cells, with no editor open.
    void clearRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void step(int rows, int columns);
    void columnMenu(int clicked, const QPoint &at);
};

// Whether the clipboard's text is a block of more than one cell, as
// spreadsheets copy them: tab-separated, one line per row.
bool clipboardHoldsBlock();

} // namespace planner
