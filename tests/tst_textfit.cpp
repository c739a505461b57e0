// Every one-line text of the calculator and of the planner window shows
// whole: its advance in the widget's own font fits the room that the
// widget's style draws it in, and it ends before any sibling stacked above it
// that covers it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>

#include "plannerwindow.h"
#include "windowdriver.h"

namespace {

// Full-width punctuation draws in the left half of its cell; the blank right
// half may be cut off.
bool endsInFullWidthPunctuation(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("，。：；）】」』、！？").contains(text.back());
}

// The room the widget's style gives its text, in the widget's coordinates.
QRect textRoom(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->contentsRect();
    auto *button = qobject_cast<QAbstractButton *>(widget);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton *>(widget))
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QCheckBox *>(widget))
        element = QStyle::SE_CheckBoxContents;
    return widget->style()->subElementRect(element, &option, widget);
}

QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return static_cast<QAbstractButton *>(widget)->text();
}

// Advance of the text as the widget lays it out, less the blank half of a
// closing full-width mark.
int inkWidth(QWidget *widget)
{
    const QString text = textOf(widget);
    int width = 0;
    const auto *label = qobject_cast<QLabel *>(widget);
    if (label && Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        width = qCeil(document.idealWidth());
        const QString plain = document.toPlainText();
        if (endsInFullWidthPunctuation(plain))
            width -= widget->fontMetrics().horizontalAdvance(plain.back()) / 2;
        return width;
    }
    width = widget->fontMetrics().horizontalAdvance(text);
    if (endsInFullWidthPunctuation(text))
        width -= widget->fontMetrics().horizontalAdvance(text.back()) / 2;
    return width;
}

// The right edge, in the parent's coordinates, where a later sibling that
// overlaps at least half of the text's height starts inside its room.
int coveredFrom(QWidget *widget, const QRect &room)
{
    QWidget *parent = widget->parentWidget();
    const QList<QWidget *> siblings = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const QRect inParent = room.translated(widget->pos());
    int edge = inParent.right() + 1;
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i) {
        const QRect other = siblings[i]->geometry();
        if (!siblings[i]->isVisible() || other.left() <= inParent.left() || other.left() >= edge)
            continue;
        const int overlap =
            qMin(other.bottom(), inParent.bottom()) - qMax(other.top(), inParent.top()) + 1;
        if (overlap * 2 >= inParent.height())
            edge = other.left();
    }
    return edge;
}

} // namespace

// The calculator, or the planner in Chinese with the example plan open, so
// that its totals show numbers too.
struct Windows {
    explicit Windows(bool planner)
    {
        if (!planner) {
            calculator = std::make_unique<WindowDriver>();
            return;
        }
        plannerWindow = std::make_unique<planner::PlannerWindow>();
        plannerWindow->show();
        QApplication::setActiveWindow(plannerWindow.get());
        (void)QTest::qWaitForWindowActive(plannerWindow.get());
        (void)plannerWindow->openFile(QStringLiteral(EXAMPLE_SITES));
        QTest::qWait(100); // the totals' layout settles over a few passes of the event loop
    }
    QWidget *window() const
    {
        return calculator ? static_cast<QWidget *>(calculator->window.get()) : plannerWindow.get();
    }
    std::unique_ptr<WindowDriver> calculator;
    std::unique_ptr<planner::PlannerWindow> plannerWindow;
};

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        planner::installCatalogues(QStringLiteral("zh"));
        windows = std::make_unique<Windows>(false);
    }
    void textShowsWhole_data();
    void textShowsWhole();

private:
    std::unique_ptr<Windows> windows;
};

void TextFitTest::textShowsWhole_data()
{
    QTest::addColumn<bool>("planner");
    QTest::addColumn<QString>("name");
    for (bool planner : {false, true}) {
        Windows probe(planner);
        for (QWidget *widget : probe.window()->findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(widget);
            const bool oneLineLabel = label && !label->wordWrap() && !label->text().isEmpty();
            if (widget->isVisible() && !widget->objectName().isEmpty() &&
                (oneLineLabel || qobject_cast<QAbstractButton *>(widget)))
                QTest::addRow("%s %s", planner ? "planner" : "calculator",
                              qPrintable(widget->objectName()))
                    << planner << widget->objectName();
        }
    }
}

void TextFitTest::textShowsWhole()
{
    QFETCH(bool, planner);
    QFETCH(QString, name);
    if (planner != bool(windows->plannerWindow))
        windows = std::make_unique<Windows>(planner);
    QWidget *widget = windows->window()->findChild<QWidget *>(name);
    QVERIFY(widget);
    const QRect room = textRoom(widget);
    const int ink = inkWidth(widget);
    Qt::Alignment align = Qt::AlignLeft;
    if (auto *label = qobject_cast<QLabel *>(widget))
        align = label->alignment();
    else if (qobject_cast<QPushButton *>(widget))
        align = Qt::AlignHCenter;
    // Where the text ends in the parent, as the style aligns it in its room.
    int start = room.left();
    if (align & Qt::AlignHCenter)
        start += (room.width() - ink) / 2;
    else if (align & Qt::AlignRight)
        start = room.right() + 1 - ink;
    const int end = widget->x() + start + ink;
    const int limit = coveredFrom(widget, room);
    const QByteArray detail =
        QStringLiteral("\"%1\" in %2: %3 px of text, %4 px of room, %5 px over")
            .arg(textOf(widget), widget->font().toString())
            .arg(ink)
            .arg(limit - widget->x() - start)
            .arg(qMax(0, end - limit))
            .toUtf8();
    QVERIFY2(start >= room.left() && end <= limit, detail.constData());
}

QTEST_MAIN(TextFitTest)
#include "tst_textfit.moc"
