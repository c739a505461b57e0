/*
 * Turns keys, header right-clicks and the closing of cell editors into spreadsheet behaviour for a
 * table view. The delegate builds an editor for a cell, fills it and writes its text to the model,
 * and it filters the editor's keys to decide whether the text, the paste of a block or a window
 * shortcut gets them. When an editor closes, the delegate's hint reaches the view, which moves the
 * current cell by at most one step. Clearing and block pasting leave here only as signals.
 */
#include "sheetview.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSortFilterProxyModel>

namespace planner {

bool clipboardHoldsBlock()
{
    QString text = QApplication::clipboard()->text();
    // A single copied cell may end with a line break, which must not make it a block: "A\r\n" is
    // cut to "A" and gives false, while "A\tB\n" keeps its tab and gives true.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n'));
}

CellEditors::CellEditors(QObject *parent, std::function<QStringList(int)> choices)
    : QStyledItemDelegate(parent), choices(std::move(choices))
{
}

QWidget *CellEditors::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QStringList list = choices(index.column());
    // An empty list means that the column offers no choices.
    if (list.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(list);
    // Text that is typed and entered is not added to the box's own list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // An editable box completes without regard to case by default, which could turn typed text
    // into a choice that differs only in case.
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return box;
}

// The box is editable, so a value that is not among the choices is shown as well.
void CellEditors::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return QStyledItemDelegate::setEditorData(editor, index);
    box->setCurrentText(index.data(Qt::EditRole).toString());
    box->lineEdit()->selectAll();
}

void CellEditors::setModelData(QWidget *editor, QAbstractItemModel *model,
                               const QModelIndex &index) const
{
    // The text is taken as it stands, whether or not the list holds it.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

namespace {

// The shortcuts a line of text keeps for itself when it has the focus.
bool editsText(const QKeyEvent *key)
{
    for (QKeySequence::StandardKey standard :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::MoveToNextWord,
          QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
          QKeySequence::SelectPreviousWord, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord})
        if (key->matches(standard))
            return true;
    return false;
}

} // namespace

// Qt offers a key to the focused widget as a ShortcutOverride before any shortcut fires. If that
// is accepted, the key comes back as a KeyPress; if it is ignored, the shortcut runs. A block
// paste therefore passes here twice, claimed first and carried out second.
bool CellEditors::eventFilter(QObject *object, QEvent *event)
{
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (override || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && key->matches(QKeySequence::Paste) && clipboardHoldsBlock()) {
            if (override) {
                event->accept(); // the key press comes here, not to a menu
                return true;
            }
            // The order matters: the text is committed while the editor is still open, and the
            // paste is announced only after it closes. NoHint keeps the current cell where it was.
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            emit blockPasted();
            return true;
        }
        // Ctrl+S, for instance, is not in editsText, so it is ignored here, and returning true
        // keeps the editor from claiming it. Ctrl+C goes on to the editor.
        if (override && (key->modifiers() & Qt::ControlModifier) && !editsText(key)) {
            event->ignore(); // the window's shortcut, not the line's
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

SheetView::SheetView(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            // The index is -1 when the click falls beyond the last column.
            columnMenu(horizontalHeader()->logicalIndexAt(at), horizontalHeader()->mapToGlobal(at));
        });
}

// Sorting by the column, when the table can be sorted as a view, and each
// column shown or hidden; the last one shown stays.
void SheetView::columnMenu(int clicked, const QPoint &at)
{
    QMenu menu(this);
    // Without a proxy model or a clicked column the sort entries are left out, but columns can
    // still be shown and hidden.
    if (auto *sorting = qobject_cast<QSortFilterProxyModel *>(model()); sorting && clicked >= 0) {
        QHeaderView *header = horizontalHeader();
        // Column -1 puts the proxy back in its source model's order and takes the sort arrow off
        // the header.
        const auto sortBy = [sorting, header](int column, Qt::SortOrder order) {
            sorting->sort(column, order);
            header->setSortIndicatorShown(column >= 0);
            header->setSortIndicator(column, order);
        };
        connect(menu.addAction(tr("Sort ascending")), &QAction::triggered, this,
                [sortBy, clicked] { sortBy(clicked, Qt::AscendingOrder); });
        connect(menu.addAction(tr("Sort descending")), &QAction::triggered, this,
                [sortBy, clicked] { sortBy(clicked, Qt::DescendingOrder); });
        QAction *planOrder = menu.addAction(tr("Plan order"));
        planOrder->setEnabled(sorting->sortColumn() >= 0);
        connect(planOrder, &QAction::triggered, this, [sortBy] { sortBy(-1, Qt::AscendingOrder); });
        menu.addSeparator();
    }
    QHeaderView *header = horizontalHeader();
    const int shown = header->count() - header->hiddenSectionCount();
    for (int column = 0; column < header->count(); ++column) {
        QAction *action = menu.addAction(model()->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!isColumnHidden(column));
        // With one column shown, its entry is greyed while the hidden ones stay enabled, so the
        // header never loses its last place to right-click through this menu.
        action->setEnabled(isColumnHidden(column) || shown > 1);
        connect(action, &QAction::toggled, this,
                [this, column](bool on) { setColumnHidden(column, !on); });
    }
    menu.addSeparator();
    connect(menu.addAction(tr("Show all columns")), &QAction::triggered, this, [this] {
        for (int column = 0; column < horizontalHeader()->count(); ++column)
            showColumn(column);
    });
    // This returns only once the menu has closed, so the menu can live on the stack.
    menu.exec(at);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    // Keys pressed during an edit or with a modifier go to the base class.
    if (state() != EditingState && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            step(1, 0);
            return;
        case Qt::Key_Delete:
            emit clearRequested();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

// Enter commits and moves down, Tab and Shift+Tab commit and move across;
// neither opens the next cell's editor.
void SheetView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class would open the neighbouring cell's editor on a next or previous hint, so it
    // is given NoHint instead. Only a revert passes through unchanged.
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache
                                        ? hint
                                        : QAbstractItemDelegate::NoHint);
    // The delegate reports Enter as SubmitModelCache and Tab as EditNextItem. Other hints, such as
    // Escape's revert, leave the current cell in place.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        step(1, 0);
    else if (hint == QAbstractItemDelegate::EditNextItem)
        step(0, 1);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        step(0, -1);
}

// Stops at the table's edges without wrapping: in a table of five columns, a step right from
// column 4 gives qBound(0, 5, 4), which is 4 again.
void SheetView::step(int rows, int columns)
{
    const QModelIndex at = currentIndex();
    // A valid current cell also means at least one row and column, so the upper bounds below are
    // not negative.
    if (!at.isValid() || !model())
        return;
    const int row = qBound(0, at.row() + rows, model()->rowCount() - 1);
    const int column = qBound(0, at.column() + columns, model()->columnCount() - 1);
    setCurrentIndex(model()->index(row, column));
}

} // namespace planner
