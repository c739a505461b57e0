// The window as it stands after start: its widgets, their places and looks,
// the digit-only fields, the message catalogue, and closing it.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QStatusBar>
#include <QVBoxLayout>

#include "windowdriver.h"

// Checks the main window from outside by comparing widget properties with fixed tables, typing
// into fields and watching signals. Qt Test builds a fresh WindowDriver before a test function or
// data row and destroys it afterwards, so the driver pointer is the one state the tests share. In
// the tables for places, layouts, styles and fonts the row name is also an object name: the _data
// slot enters it, and the test hands it to the driver to find the widget. The last test drops the
// driver and runs a window of its own through the event loop.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each row of a table, so text
    // typed in one row is gone in the next.
    void init() { driver = std::make_unique<WindowDriver>(); }
    // Runs after a failed test too. After closingEndsWithStatusZero the pointer is already empty,
    // and resetting an empty unique_ptr does nothing.
    void cleanup() { driver.reset(); }

    void sizeIsFixed();
    void slotsInDeclarationOrder();
    void titleIconAndBars();
    void stackingOfCentralWidget();
    // A slot whose name ends in _data is not a test itself: Qt Test calls it to fill the table,
    // then runs the slot of the same name without the suffix once per row. Renaming one of a pair
    // breaks the link.
    void widgets_data();
    void widgets();
    void layoutColumns_data();
    void layoutColumns();
    void constructorStyles();
    void formStyles_data();
    void formStyles();
    void fonts_data();
    void fonts();
    void readOnlyAndEnabled();
    void richTexts();
    void banner();
    void validatorsOnGuardedFields();
    void typingIsFiltered_data();
    void typingIsFiltered();
    void emptiedFieldDoesNotFinishEditing();
    void catalogue_data();
    void catalogue();
    void closingEndsWithStatusZero();

private:
    // Null between cleanup and the next init, so the window can be reached from inside a test but
    // not from a _data slot that runs before init.
    std::unique_ptr<WindowDriver> driver;
};

void WindowTest::sizeIsFixed()
{
    MainWindow *w = driver->window.get();
    QCOMPARE(w->size(), QSize(858, 493));
    QCOMPARE(w->minimumSize(), QSize(858, 493));
    QCOMPARE(w->maximumSize(), QSize(858, 493));
    // QWidget::resize clamps a request to the minimum and maximum sizes. As both are 858 by 493,
    // asking for 1000 by 700 leaves the size as it was.
    w->resize(1000, 700);
    QCOMPARE(w->size(), QSize(858, 493));
}

// Reads the slots through the meta-object, where moc lists them in the order of the class
// declaration. A slot added, renamed or moved in MainWindow needs the same change in the list
// here.
void WindowTest::slotsInDeclarationOrder()
{
    const QStringList expected{"SetStream512K",        "SetStream1M",       "SetStream1_5M",
                               "SetStream2M",          "SetStream3M",       "SetStream4M",
                               "SetStream5M",          "SetStream6M",       "SetStream8M",
                               "OtherStreamChecked",   "SetStreamOther",    "SetPathNumber",
                               "SetDayNumber",         "SelectCBR",         "EditCBR",
                               "CalculateCapacity",    "SetDiskCapacity2T", "SetDiskCapacity1T",
                               "SetDiskCapacityOther", "SetPanWei",         "SetRAID0_NO",
                               "SetRAID1_10",          "SetRAID3_5",        "SetRAID5_1_6",
                               "SetRAID6_1",           "SetIPSAN",          "DisableIPSAN",
                               "SetUnitExpand",        "CalculateDisk"};
    const QMetaObject *meta = driver->window->metaObject();
    QCOMPARE(QString::fromLatin1(meta->className()), QStringLiteral("MainWindow"));
    QStringList found;
    // Starting at methodOffset skips what QMainWindow and its bases declare. Whatever remains must
    // be a private slot without parameters, so a signal or an invokable method added to MainWindow
    // fails here before the names are compared.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.parameterCount(), 0);
        found << QString::fromLatin1(method.name());
    }
    QCOMPARE(found, expected);
}

void WindowTest::titleIconAndBars()
{
    MainWindow *w = driver->window.get();
    QCOMPARE(w->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w->windowTitle(),
             QStringLiteral("视频监控容量计算器V1.0-Quenvar-提供国际领先的音视频存储解决方案"));
    QVERIFY(!w->windowIcon().isNull());
    // value(0) gives an invalid size when the icon offers none, so an empty list fails the
    // comparison instead of being indexed out of range.
    QCOMPARE(w->windowIcon().availableSizes().value(0), QSize(512, 512));
    QCOMPARE(w->styleSheet(), QStringLiteral("background-color: #ffffff;"));
    // QMainWindow makes an unnamed menu bar on demand when none was set, and a status bar
    // likewise. Comparing the object names shows that the bars returned are the named ones of the
    // window.
    QCOMPARE(w->menuBar()->objectName(), QStringLiteral("menuBar"));
    QVERIFY(w->menuBar()->actions().isEmpty());
    QCOMPARE(w->menuBar()->parentWidget(), w);
    QCOMPARE(w->menuBar()->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w->menuBar()->width(), 858);
    QCOMPARE(w->statusBar()->objectName(), QStringLiteral("statusBar"));
    QVERIFY(w->statusBar()->currentMessage().isEmpty());
    QCOMPARE(w->centralWidget()->objectName(), QStringLiteral("centralWidget"));
}

// The order of a widget's children is also their stacking order, later ones being painted over
// earlier ones. label_34 lies inside the area of groupBox_4, so it must come after that box or the
// box would cover it.
void WindowTest::stackingOfCentralWidget()
{
    QStringList order;
    for (QObject *child : driver->window->centralWidget()->children())
        if (child->isWidgetType())
            order << child->objectName();
    const QStringList expected{"label_32",   "label_33",   "groupBox_4", "groupBox",
                               "groupBox_2", "groupBox_3", "logo",       "label_34"};
    QCOMPARE(order, expected);
}

// Row names are the object names that widgets() looks up. Positions are relative to the direct
// parent, so moving a group box changes its own row and leaves the rows of its contents alone.
void WindowTest::widgets_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");

    const auto row = [](const char *name, const char *cls, const char *parent, int x, int y, int w,
                        int h) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromLatin1(parent)
                            << QRect(x, y, w, h);
    };
    // Stream box.
    row("groupBox", "QGroupBox", "centralWidget", 10, 60, 171, 391);
    row("CIF_512K", "QRadioButton", "groupBox", 10, 40, 131, 31);
    row("D1_1M", "QRadioButton", "groupBox", 10, 80, 71, 21);
    row("D1_15M", "QRadioButton", "groupBox", 10, 110, 71, 21);
    row("D1_2M", "QRadioButton", "groupBox", 10, 140, 71, 21);
    row("P720_3M", "QRadioButton", "groupBox", 10, 170, 71, 21);
    row("P720_4M", "QRadioButton", "groupBox", 10, 200, 71, 21);
    row("P1080_5M", "QRadioButton", "groupBox", 10, 230, 71, 21);
    row("P1080_6M", "QRadioButton", "groupBox", 10, 260, 71, 21);
    row("P1080_8M", "QRadioButton", "groupBox", 10, 290, 71, 21);
    row("Handle", "QRadioButton", "groupBox", 10, 320, 131, 21);
    row("Input_CodStream", "QLineEdit", "groupBox", 30, 350, 61, 20);
    row("label", "QLabel", "groupBox", 100, 350, 31, 16);
    // The nine frames form three brackets beside the buttons. The first runs from y 90 to 150 at x
    // 120: D1_1M starts at 80 and is 21 high, so its middle is at 90, and D1_2M at 140 has its
    // middle at 150. A button that moves needs its bracket moved with it.
    row("line", "QFrame", "groupBox", 70, 90, 50, 3);
    row("line_2", "QFrame", "groupBox", 120, 90, 3, 61);
    row("line_3", "QFrame", "groupBox", 70, 150, 50, 3);
    row("line_4", "QFrame", "groupBox", 70, 180, 50, 3);
    row("line_5", "QFrame", "groupBox", 120, 180, 3, 30);
    row("line_6", "QFrame", "groupBox", 70, 210, 50, 3);
    row("line_7", "QFrame", "groupBox", 70, 240, 50, 3);
    row("line_8", "QFrame", "groupBox", 120, 240, 3, 61);
    row("line_9", "QFrame", "groupBox", 70, 300, 50, 3);
    row("label_2", "QLabel", "groupBox", 130, 110, 21, 21);
    row("label_3", "QLabel", "groupBox", 130, 180, 31, 21);
    row("label_4", "QLabel", "groupBox", 130, 260, 31, 21);
    row("label_24", "QLabel", "groupBox", 10, 20, 71, 21);
    // Channels, time and capacity box.
    row("groupBox_2", "QGroupBox", "centralWidget", 190, 60, 161, 391);
    row("label_5", "QLabel", "groupBox_2", 10, 50, 61, 21);
    row("Path_Number", "QLineEdit", "groupBox_2", 70, 50, 51, 20);
    row("label_6", "QLabel", "groupBox_2", 130, 48, 21, 20);
    row("label_7", "QLabel", "groupBox_2", 130, 80, 21, 20);
    row("label_8", "QLabel", "groupBox_2", 10, 82, 61, 21);
    row("Day_Number", "QLineEdit", "groupBox_2", 70, 82, 51, 20);
    row("CBR_Check", "QCheckBox", "groupBox_2", 10, 110, 61, 21);
    row("CBR_Number", "QLineEdit", "groupBox_2", 70, 110, 51, 20);
    row("label_9", "QLabel", "groupBox_2", 130, 110, 16, 20);
    row("label_10", "QLabel", "groupBox_2", 20, 130, 71, 21);
    row("label_11", "QLabel", "groupBox_2", 10, 160, 71, 21);
    row("label_13", "QLabel", "groupBox_2", 110, 250, 21, 21);
    row("C_Volume_B", "QPushButton", "groupBox_2", 20, 300, 101, 31);
    row("Total_Capacity", "QLineEdit", "groupBox_2", 10, 250, 91, 20);
    row("label_21", "QLabel", "groupBox_2", 110, 190, 21, 21);
    row("Total_Capacity_zzz", "QLineEdit", "groupBox_2", 10, 190, 91, 20);
    row("label_12", "QLabel", "groupBox_2", 10, 220, 141, 21);
    row("label_28", "QLabel", "groupBox_2", 10, 20, 71, 21);
    // Disk and array box.
    row("groupBox_3", "QGroupBox", "centralWidget", 360, 60, 271, 391);
    row("label_14", "QLabel", "groupBox_3", 10, 50, 61, 16);
    row("DiskCa_2T", "QRadioButton", "groupBox_3", 70, 50, 41, 16);
    row("DiskCa_1T", "QRadioButton", "groupBox_3", 110, 50, 41, 16);
    row("label_15", "QLabel", "groupBox_3", 150, 50, 31, 16);
    row("Input_DiskCa", "QLineEdit", "groupBox_3", 180, 50, 41, 20);
    row("label_16", "QLabel", "groupBox_3", 230, 50, 20, 21);
    row("label_17", "QLabel", "groupBox_3", 10, 70, 71, 16);
    row("PanWei", "QLineEdit", "groupBox_3", 80, 70, 41, 20);
    row("label_18", "QLabel", "groupBox_3", 130, 70, 31, 16);
    row("label_19", "QLabel", "groupBox_3", 10, 100, 61, 16);
    row("label_20", "QLabel", "groupBox_3", 10, 210, 71, 21);
    row("label_22", "QLabel", "groupBox_3", 200, 210, 21, 21);
    row("label_23", "QLabel", "groupBox_3", 10, 230, 71, 21);
    row("label_25", "QLabel", "groupBox_3", 200, 250, 21, 16);
    row("label_26", "QLabel", "groupBox_3", 10, 300, 121, 16);
    row("Unit_Expand", "QLineEdit", "groupBox_3", 140, 300, 21, 20);
    row("label_27", "QLabel", "groupBox_3", 170, 300, 91, 16);
    row("label_29", "QLabel", "groupBox_3", 90, 330, 41, 21);
    row("label_30", "QLabel", "groupBox_3", 210, 330, 51, 21);
    row("C_Disk_Button", "QPushButton", "groupBox_3", 70, 360, 111, 23);
    // The radio buttons in these two holders are placed by a layout, so they have no rows of their
    // own here. layoutColumns checks them by order and parent instead of by coordinates.
    row("layoutWidget", "QWidget", "groupBox_3", 30, 250, 85, 42);
    row("layoutWidget1", "QWidget", "groupBox_3", 80, 100, 139, 111);
    row("HardDisk_Number", "QLineEdit", "groupBox_3", 90, 210, 101, 20);
    row("Server_Number", "QLineEdit", "groupBox_3", 120, 250, 71, 20);
    row("Head_Number", "QLineEdit", "groupBox_3", 10, 330, 81, 20);
    row("Expand_Number", "QLineEdit", "groupBox_3", 140, 330, 71, 20);
    row("label_31", "QLabel", "groupBox_3", 10, 20, 91, 21);
    // Frame, banner and notices.
    row("logo", "QLabel", "centralWidget", 10, 20, 450, 22);
    row("label_32", "QLabel", "centralWidget", 210, 450, 401, 21);
    row("label_34", "QLabel", "centralWidget", 650, 70, 191, 371);
    // Ten pixels larger than label_34 on each side: it starts at 640, 60 against 650, 70 and
    // measures 211 by 391 against 191 by 371.
    row("groupBox_4", "QGroupBox", "centralWidget", 640, 60, 211, 391);
    row("label_33", "QLabel", "centralWidget", 500, 40, 351, 21);
}

// The class name comes from the object's own meta-object, so a subclass of the expected class with
// its own Q_OBJECT would fail. The parent compared is the direct one, which keeps a widget from
// slipping into another box at the same coordinates.
void WindowTest::widgets()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QWidget *w = driver->find(QTest::currentDataTag());
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    QCOMPARE(w->geometry(), geometry);
}

// The row name is the widget that holds the layout, and the buttons are listed from top to bottom.
void WindowTest::layoutColumns_data()
{
    QTest::addColumn<QString>("layoutName");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("layoutWidget") << "verticalLayout" << QStringList{"Server", "IPSAN"};
    QTest::newRow("layoutWidget1")
        << "verticalLayout_2"
        << QStringList{"RAID0_NORAID", "RAID1_RAID10", "RAID3_RAID5", "RAID51_RAID6", "RAID61"};
}

void WindowTest::layoutColumns()
{
    QFETCH(QString, layoutName);
    QFETCH(QStringList, buttons);
    QWidget *holder = driver->find(QTest::currentDataTag());
    // The cast gives null both when the holder has no layout and when the layout is of another
    // kind. The check after it must stay ahead of the first use.
    auto *layout = qobject_cast<QVBoxLayout *>(holder->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), layoutName);
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    // Comparing the counts first keeps itemAt(i) in the loop below within range, and catches a
    // button added to the layout but not to the table.
    QCOMPARE(layout->count(), buttons.size());
    for (int i = 0; i < buttons.size(); ++i) {
        // A spacer or a nested layout has no widget, so the cast gives null for it and the check
        // stops the test there.
        auto *button = qobject_cast<QRadioButton *>(layout->itemAt(i)->widget());
        QVERIFY(button);
        QCOMPARE(button->objectName(), buttons[i]);
        QCOMPARE(button->parentWidget(), holder);
    }
}

// Style sheets are compared as text, not by their effect. A changed blank, such as the one in
// \"1px ;\", fails although the window would look the same.
void WindowTest::constructorStyles()
{
    const QString title = QStringLiteral("QGroupBox::title{color: rgb(6, 64, 255);}");
    for (const char *box : {"groupBox", "groupBox_2", "groupBox_3"})
        QCOMPARE(driver->find(box)->styleSheet(), title);
    QVERIFY(driver->find("groupBox_4")->styleSheet().isEmpty());
    const QString button = QStringLiteral(
        "QPushButton{border-width: 1px ;border-style:outset;border-radius: "
        "5px;border-color:#000000;"
        "background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgba(189, "
        "189, 189, 255), stop:1 rgba(255, 255, 255, 255));}QPushButton:pressed { "
        "background-color: white;}");
    QCOMPARE(driver->find("C_Volume_B")->styleSheet(), button);
    QCOMPARE(driver->find("C_Disk_Button")->styleSheet(), button);
}

void WindowTest::formStyles_data()
{
    QTest::addColumn<QString>("sheet");
    const QString caption = QStringLiteral("color: rgb(0, 0, 127);");
    const QString field = QStringLiteral("border:1px solid;\nborder-color: #000000;");
    for (const char *name :
         {"label_24", "label_28", "label_11", "label_12", "label_31", "label_32", "label_33"})
        QTest::newRow(name) << caption;
    // The same colour as the captions above, but written without a blank after the colon, and for
    // label_23 without the closing semicolon too. As the comparison is textual, both need rows of
    // their own.
    QTest::newRow("label_20") << QStringLiteral("color:rgb(0, 0, 127);");
    QTest::newRow("label_23") << QStringLiteral("color:rgb(0, 0, 127)");
    for (const char *name : {"Input_CodStream", "Path_Number", "Day_Number", "CBR_Number",
                             "Input_DiskCa", "PanWei", "Unit_Expand"})
        QTest::newRow(name) << field;
    // styleSheet() returns the sheet set on the widget itself. These are expected to be empty even
    // though the window has a sheet that also applies to its children.
    for (const char *name : {"CIF_512K", "Total_Capacity", "Total_Capacity_zzz", "HardDisk_Number",
                             "label_34", "logo"})
        QTest::newRow(name) << QString();
}

void WindowTest::formStyles()
{
    QFETCH(QString, sheet);
    QCOMPARE(driver->find(QTest::currentDataTag())->styleSheet(), sheet);
}

void WindowTest::fonts_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    for (const char *name : {"groupBox", "groupBox_2", "groupBox_3"})
        QTest::newRow(name) << 13 << true;
    for (const char *name : {"label_24", "label_28", "label_11", "label_12", "label_31"})
        QTest::newRow(name) << 9 << true;
    QTest::newRow("label_32") << 10 << false;
    QTest::newRow("label_33") << 9 << false;
}

void WindowTest::fonts()
{
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    // font() is the font after inheritance, so a size set on a parent can show up in a child that
    // sets none. pointSize() would be -1 for a font sized in pixels.
    const QFont font = driver->find(QTest::currentDataTag())->font();
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.bold(), bold);
    // In the table 13 points stands for the three group boxes, so the family is checked for those
    // alone. family() is the name asked for, not the font found, and the test does not need
    // Andalus to be installed.
    if (pointSize == 13)
        QCOMPARE(font.family(), QStringLiteral("Andalus"));
}

// Read-only and disabled are separate states here. Total_Capacity has both, Total_Capacity_zzz is
// read-only but enabled, so its text can still be selected, and HardDisk_Number is closed to
// typing by being disabled alone.
void WindowTest::readOnlyAndEnabled()
{
    QVERIFY(driver->field("Total_Capacity")->isReadOnly());
    QVERIFY(driver->field("Total_Capacity_zzz")->isReadOnly());
    QVERIFY(!driver->field("HardDisk_Number")->isReadOnly());
    QVERIFY(driver->field("Total_Capacity_zzz")->isEnabled());
    for (const char *name : {"Total_Capacity", "HardDisk_Number", "Server_Number", "Head_Number",
                             "Expand_Number", "Input_CodStream", "CBR_Number", "Unit_Expand"})
        QVERIFY2(!driver->field(name)->isEnabled(), name);
    // A widget counts as enabled only if its ancestors are too, so these four also show that
    // groupBox_2 and groupBox_3 are enabled.
    for (const char *name : {"Path_Number", "Day_Number", "Input_DiskCa", "PanWei"})
        QVERIFY2(driver->field(name)->isEnabled(), name);
    QCOMPARE(driver->find<QRadioButton>("CIF_512K")->text(), QStringLiteral("512Kbps       CIF"));
    QCOMPARE(driver->find<QLabel>("label_10")->text(), QStringLiteral("（推荐110%）"));
    QCOMPARE(driver->find<QLabel>("label_12")->text(), QStringLiteral("总净容量向上取整后为："));
    QCOMPARE(driver->find<QRadioButton>("Server")->text(), QStringLiteral("单机头"));
    QCOMPARE(driver->find<QRadioButton>("IPSAN")->text(), QStringLiteral("带扩展机头"));
    for (const char *box : {"groupBox", "groupBox_2", "groupBox_3", "groupBox_4"})
        QVERIFY(driver->find<QGroupBox>(box)->title().isEmpty());
    QCOMPARE(driver->find<QGroupBox>("groupBox")->alignment(), Qt::AlignCenter);
}

void WindowTest::richTexts()
{
    auto *notice = driver->find<QLabel>("label_33");
    // The expected text stops right after \"mailto:\", so the address may change without touching
    // the test.
    QVERIFY(notice->text().startsWith(
        QStringLiteral("<html><head/><body><p>计算结果仅供参考,意见和建议 <a href=\"mailto:")));
    QVERIFY(notice->openExternalLinks());
    QVERIFY(notice->hasMouseTracking());
    auto *about = driver->find<QLabel>("label_34");
    QVERIFY(about->text().contains(
        QStringLiteral("<span style=\" font-weight:600; color:#00007f;\">关于Quenvar </span>")));
    // Counts the bare tag, so a paragraph written with attributes would not be included in the
    // five.
    QCOMPARE(about->text().count(QStringLiteral("<p>")), 5);
    QVERIFY(about->openExternalLinks());
    QVERIFY(about->wordWrap());
    QCOMPARE(about->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // A palette keeps separate colours for its three groups. Checking one would miss a label that
    // changes colour when the window loses focus or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(about->palette().color(group, QPalette::Text), QColor(0, 0, 127));
        QCOMPARE(about->palette().color(group, QPalette::Base), QColor(Qt::white));
    }
    // Rich texts are shown with links, never as their markup.
    QCOMPARE(notice->textFormat(), Qt::AutoText);
    // With AutoText, QLabel itself asks mightBeRichText how to show its text. A false result here
    // would put the raw tags on the screen.
    QVERIFY(Qt::mightBeRichText(notice->text()));
}

void WindowTest::banner()
{
    auto *logo = driver->find<QLabel>("logo");
    QVERIFY(logo->text().isEmpty());
    QCOMPARE(logo->pixmap().size(), QSize(450, 25));
    // The picture is 450 by 25 and the label 450 by 22, so without scaling the picture would not
    // fit the label's height.
    QVERIFY(logo->hasScaledContents());
}

void WindowTest::validatorsOnGuardedFields()
{
    for (const char *name : {"Path_Number", "Day_Number", "CBR_Number", "Input_CodStream",
                             "Input_DiskCa", "PanWei", "Unit_Expand"}) {
        QLineEdit *field = driver->field(name);
        auto *validator = qobject_cast<const QRegularExpressionValidator *>(field->validator());
        QVERIFY2(validator, name);
        QCOMPARE(validator->regularExpression().pattern(), QStringLiteral("[0-9]+$"));
        // The field as parent owns the validator, which is then deleted along with it.
        QCOMPARE(validator->parent(), field);
    }
    for (const char *name : {"Total_Capacity", "Total_Capacity_zzz", "HardDisk_Number",
                             "Server_Number", "Head_Number", "Expand_Number"})
        QVERIFY2(!driver->field(name)->validator(), name);
}

// Shows what remains of the keys typed. For \"3.5\" the 3 is taken, the dot would make the text
// invalid and is dropped, and the 5 follows, leaving 35.
void WindowTest::typingIsFiltered_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal point") << "Path_Number"
                                   << "3.5"
                                   << "35";
    QTest::newRow("minus") << "Day_Number"
                           << "-7"
                           << "7";
    QTest::newRow("letters") << "PanWei"
                             << "1a6b"
                             << "16";
    QTest::newRow("space") << "Input_DiskCa"
                           << "40 00"
                           << "4000";
    // The pattern lists 0 to 9, which does not cover full-width digits, so nothing gets into the
    // field.
    QTest::newRow("full-width digits") << "Path_Number"
                                       << "１２"
                                       << "";
    QTest::newRow("plus sign") << "Path_Number"
                               << "+9"
                               << "9";
    // The fields set no limit on length: 24 digits go in unchanged, more than a 64-bit integer can
    // hold. Code that converts the text has to expect that.
    QTest::newRow("many digits") << "Path_Number"
                                 << "123456789012345678901234"
                                 << "123456789012345678901234";
}

void WindowTest::typingIsFiltered()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    // The results depend on keys arriving one at a time, because an invalid piece inserted whole
    // would be refused whole. The temporary from toLatin1 lives until the call ends, so its
    // pointer stays valid for that long.
    driver->type(field.toLatin1().constData(), keys);
    QCOMPARE(driver->text(field.toLatin1().constData()), shown);
}

// An empty text does not match the pattern but could still grow into a match, so the validator
// lets it stand without accepting it. QLineEdit holds back editingFinished for such input, both on
// Return and on leaving the field, and slots tied to that signal do not run for an emptied field.
void WindowTest::emptiedFieldDoesNotFinishEditing()
{
    QLineEdit *field = driver->field("Path_Number");
    QSignalSpy finished(field, &QLineEdit::editingFinished);
    driver->type("Path_Number", QString());
    QTest::keyClick(field, Qt::Key_Return);
    driver->field("Day_Number")->setFocus();
    QCOMPARE(finished.count(), 0);
    // The counterpart shows that the spy is really connected: the same field with an acceptable 5
    // reports exactly one finished edit.
    driver->enter("Path_Number", QStringLiteral("5"));
    QCOMPARE(finished.count(), 1);
}

void WindowTest::catalogue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("translation");
    // The key serves as row name and as column. A repeated key would give two rows with the same
    // name, which are hard to tell apart in a failure.
    const auto row = [](const char *key, const char *text) {
        QTest::newRow(key) << QString::fromUtf8(key) << QString::fromUtf8(text);
    };
    row("error", "错误");
    row("Path_Number", "输入的路数必须大于0");
    row("day_number", "存储时间必须大于0");
    row("CBR", "CBR冗余必须大于0");
    row("input_codestream", "手工输入的码流必须大于0");
    row("mei you she zhi ma liu", "没有设置码流");
    row("total_capa", "请先计算总净容量");
    row("yingpanrongliang", "输入硬盘容量必须大于0");
    row("Mei you she zhi Disk Capacity", "没有设置硬盘容量");
    row("jitoulianjiedekuozhanguishu", "每机头能连接的扩展柜数必须大于0");
    row("PanWei", "输入的盘阵盘位数必须大于0");
    row("too_large", "输入的数值过大，无法计算");
    row("raid_bays", "盘阵盘位数不足以组成所选的RAID级别");
    // Keys match exactly; anything else comes back as it is.
    row("Error", "Error");
    row("path_number", "path_number");
    row("mei you she zhi Disk Capacity", "mei you she zhi Disk Capacity");
    row("CBR冗余", "CBR冗余");
    row("计算容量", "计算容量");
    row("anything else", "anything else");
}

void WindowTest::catalogue()
{
    QFETCH(QString, key);
    QFETCH(QString, translation);
    // Kept in a variable because both calls below take a bare pointer into these bytes.
    const QByteArray source = key.toUtf8();
    QCOMPARE(QCoreApplication::translate("MainWindow", source.constData()), translation);
    // A lookup is bound to its context, and translate returns the source text when it finds
    // nothing. So \"error\" gives 错误 under MainWindow but comes back as \"error\" here.
    QCOMPARE(QCoreApplication::translate("OtherContext", source.constData()), key);
}

void WindowTest::closingEndsWithStatusZero()
{
    // The application quits when its last visible window closes, so the driver's window has to go
    // first or it could keep the loop running.
    driver.reset();
    MainWindow window;
    window.show();
    // A zero timer fires once exec is running. Closing the window before that would leave no loop
    // to end, and exec would then wait.
    QTimer::singleShot(0, &window, &QWidget::close);
    // Ends a loop that closing did not end. The test then fails with 99 against 0 after five
    // seconds instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

// Widgets need a QApplication, which this macro creates in a build with Qt Widgets. The moc file
// is included below because a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
