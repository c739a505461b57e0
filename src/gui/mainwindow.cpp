#include "mainwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTranslator>

#include "presets.h"
#include "ui_mainwindow.h"

namespace {

const char *const titleStyle = "QGroupBox::title{color: rgb(6, 64, 255);}";
const char *const buttonStyle =
    "QPushButton{border-width: 1px ;border-style:outset;border-radius: 5px;"
    "border-color:#000000;background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, "
    "y2:0, stop:0 rgba(189, 189, 189, 255), stop:1 rgba(255, 255, 255, 255));}"
    "QPushButton:pressed { background-color: white;}";

// Starting values that the input checks also put back.
const quint64 defaultPaths = planning::preset::channels;
const quint64 defaultDays = planning::preset::days;
const quint64 defaultBays = planning::preset::bays;

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new MainWindowUi)
{
    InstallInterfaceFont();
    ui->setupUi(this);
    GroupDiskSizeChoices();
    InstallCatalogue();

    for (QGroupBox *box : {ui->groupBox, ui->groupBox_2, ui->groupBox_3})
        box->setStyleSheet(QString::fromLatin1(titleStyle));
    ui->C_Volume_B->setStyleSheet(QString::fromLatin1(buttonStyle));
    ui->C_Disk_Button->setStyleSheet(QString::fromLatin1(buttonStyle));

    InstallValidators();
    setFixedSize(858, 493);
}

namespace {

// The choice among buttons in the order of their values: the value of the
// first one checked.
template <std::size_t n>
QString checkedValue(const QAbstractButton *const (&buttons)[n], const char *const (&values)[n])
{
    for (std::size_t i = 0; i < n; ++i)
        if (buttons[i]->isChecked())
            return QString::fromUtf8(values[i]);
    return QString();
}

} // namespace

QString MainWindow::rateText() const
{
    if (ui->Handle->isChecked()) {
        const QString kbps = ui->Input_CodStream->text();
        return kbps.isEmpty() ? kbps : kbps + QLatin1Char('K');
    }
    const QAbstractButton *const buttons[] = {ui->CIF_512K, ui->D1_1M,    ui->D1_15M,
                                              ui->D1_2M,    ui->P720_3M,  ui->P720_4M,
                                              ui->P1080_5M, ui->P1080_6M, ui->P1080_8M};
    return checkedValue(buttons, planning::preset::rates);
}

QString MainWindow::channelsText() const { return ui->Path_Number->text(); }
QString MainWindow::daysText() const { return ui->Day_Number->text(); }

bool MainWindow::cbrChecked() const { return ui->CBR_Check->isChecked(); }
QString MainWindow::cbrText() const { return ui->CBR_Number->text(); }

QString MainWindow::diskText() const
{
    const QString typed = ui->Input_DiskCa->text();
    if (!typed.isEmpty() && typed.count(QLatin1Char('0')) != typed.size())
        return typed + QLatin1Char('G');
    const QAbstractButton *const buttons[] = {ui->DiskCa_1T, ui->DiskCa_2T};
    return checkedValue(buttons, planning::preset::disks);
}

QString MainWindow::baysText() const { return ui->PanWei->text(); }

QString MainWindow::raidLabel() const
{
    for (const QAbstractButton *button :
         {ui->RAID0_NORAID, ui->RAID1_RAID10, ui->RAID3_RAID5, ui->RAID51_RAID6, ui->RAID61})
        if (button->isChecked())
            return button->text();
    return QString();
}

QString MainWindow::headLabel() const
{
    for (const QAbstractButton *button : {ui->Server, ui->IPSAN})
        if (button->isChecked())
            return button->text();
    return QString();
}

bool MainWindow::ipSan() const { return ui->IPSAN->isChecked(); }
QString MainWindow::shelvesPerHeadText() const { return ui->Unit_Expand->text(); }
QString MainWindow::capacityText() const { return ui->Total_Capacity_zzz->text(); }
QString MainWindow::wholeCapacityText() const { return ui->Total_Capacity->text(); }
QString MainWindow::disksText() const { return ui->HardDisk_Number->text(); }
QString MainWindow::serversText() const { return ui->Server_Number->text(); }
QString MainWindow::headsText() const { return ui->Head_Number->text(); }
QString MainWindow::shelvesText() const { return ui->Expand_Number->text(); }

MainWindow::~MainWindow()
{
    // A field that still has the focus reports editing finished when the
    // dying window hides it; by then no slot of this window may run.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete ui;
}

// The form's pixel geometry is drawn for a 9-point Chinese UI font whose
// Latin letters, digits and ASCII punctuation are half the width of a Han
// glyph (6 px against 12 px). Debian's default sans is much wider for Latin text and
// cuts "2TB", "1080P" or "RAID5+1热备盘/RAID6" short, so the interface
// prefers CJK faces with half-width Latin: Noto Sans Mono CJK (fonts-noto-cjk,
// which the package recommends), then AR PL UMing; without either the
// default sans stands in. A fifth of a pixel less between letters lets
// "CBR冗余" end before the field beside it under the Fusion style. The
// widgets' own sizes and weights stay as the form sets them; style sheets
// stop them from inheriting the window's font, so this is the application's.
void MainWindow::InstallInterfaceFont()
{
    QFont interfaceFont = QApplication::font();
    interfaceFont.setFamilies(
        {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("AR PL UMing CN")});
    interfaceFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    QApplication::setFont(interfaceFont);
}

// The translator lives until the process ends. The form keeps the texts that
// setupUi gave it; only the error messages are looked up from here on.
void MainWindow::InstallCatalogue()
{
    auto *translator = new QTranslator;
    (void)translator->load(QStringLiteral(":/new/prefix1/resource/gui_zh_CN.qm"));
    QCoreApplication::installTranslator(translator);
}

// Auto-exclusive radio buttons exclude every auto-exclusive button below their
// parent, nested ones included. The disk-size pair shares groupBox_3 with the
// head-kind and RAID columns, so clicking the checked "2TB" would uncheck it
// and choosing a size after a typed one would uncheck the head kind. An
// exclusive group of its own keeps the three choices independent.
void MainWindow::GroupDiskSizeChoices()
{
    auto *diskSizes = new QButtonGroup(this);
    diskSizes->addButton(ui->DiskCa_2T);
    diskSizes->addButton(ui->DiskCa_1T);
}

void MainWindow::InstallValidators()
{
    const QRegularExpression digits(QStringLiteral("[0-9]+$"));
    for (QLineEdit *field : {ui->Path_Number, ui->Day_Number, ui->CBR_Number, ui->Input_CodStream,
                             ui->Input_DiskCa, ui->PanWei, ui->Unit_Expand})
        field->setValidator(new QRegularExpressionValidator(digits, field));
    SetInitialState();
    ConnectSignals();
}

void MainWindow::SetInitialState()
{
    ui->P720_4M->setChecked(true);
    streamMbpsReal = 0.0;
    streamMbps = planning::preset::rateMbps;
    streamKbps = 0;
    ui->Input_CodStream->setEnabled(false);

    ui->Path_Number->setText(QString::number(defaultPaths));
    pathNumber = defaultPaths;
    ui->Day_Number->setText(QString::number(defaultDays));
    dayNumber = defaultDays;
    ui->CBR_Number->setText(QString::number(planning::preset::cbrPercent));
    cbrPercent = planning::preset::cbrPercent;
    ui->CBR_Number->setEnabled(false);

    ui->DiskCa_2T->setChecked(true);
    diskCapacityTB = planning::preset::diskTB;
    diskCapacityOtherGB = 0;
    ui->PanWei->setText(QString::number(defaultBays));
    panWei = defaultBays;
    ui->RAID51_RAID6->setChecked(true);
    dataDiskNumber = sizing::dataDisksPerArray(planning::preset::raidLevel, panWei);
    ui->Server->setChecked(true);
    ui->Unit_Expand->setText(QString::number(planning::preset::shelvesPerHead));
    unitExpand = planning::preset::shelvesPerHead;
    ui->Unit_Expand->setEnabled(false);

    for (QLineEdit *result : {ui->Total_Capacity, ui->HardDisk_Number, ui->Server_Number,
                              ui->Head_Number, ui->Expand_Number})
        result->setEnabled(false);

    ui->logo->setPixmap(QPixmap(QStringLiteral(":/new/prefix1/resource/image/LOGO.png")));
    ui->logo->setScaledContents(true);
}

void MainWindow::ConnectSignals()
{
    connect(ui->CIF_512K, &QRadioButton::clicked, this, &MainWindow::SetStream512K);
    connect(ui->D1_1M, &QRadioButton::clicked, this, &MainWindow::SetStream1M);
    connect(ui->D1_15M, &QRadioButton::clicked, this, &MainWindow::SetStream1_5M);
    connect(ui->D1_2M, &QRadioButton::clicked, this, &MainWindow::SetStream2M);
    connect(ui->P720_3M, &QRadioButton::clicked, this, &MainWindow::SetStream3M);
    connect(ui->P720_4M, &QRadioButton::clicked, this, &MainWindow::SetStream4M);
    connect(ui->P1080_5M, &QRadioButton::clicked, this, &MainWindow::SetStream5M);
    connect(ui->P1080_6M, &QRadioButton::clicked, this, &MainWindow::SetStream6M);
    connect(ui->P1080_8M, &QRadioButton::clicked, this, &MainWindow::SetStream8M);
    connect(ui->Handle, &QRadioButton::clicked, this, &MainWindow::OtherStreamChecked);
    connect(ui->Input_CodStream, &QLineEdit::editingFinished, this, &MainWindow::SetStreamOther);
    connect(ui->Path_Number, &QLineEdit::editingFinished, this, &MainWindow::SetPathNumber);
    connect(ui->Day_Number, &QLineEdit::editingFinished, this, &MainWindow::SetDayNumber);
    connect(ui->CBR_Check, &QCheckBox::toggled, this, &MainWindow::SelectCBR);
    connect(ui->CBR_Number, &QLineEdit::editingFinished, this, &MainWindow::EditCBR);
    connect(ui->DiskCa_1T, &QRadioButton::clicked, this, &MainWindow::SetDiskCapacity1T);
    connect(ui->DiskCa_2T, &QRadioButton::clicked, this, &MainWindow::SetDiskCapacity2T);
    connect(ui->Input_DiskCa, &QLineEdit::editingFinished, this, &MainWindow::SetDiskCapacityOther);
    connect(ui->PanWei, &QLineEdit::editingFinished, this, &MainWindow::SetPanWei);
    connect(ui->RAID0_NORAID, &QRadioButton::clicked, this, &MainWindow::SetRAID0_NO);
    connect(ui->RAID1_RAID10, &QRadioButton::clicked, this, &MainWindow::SetRAID1_10);
    connect(ui->RAID3_RAID5, &QRadioButton::clicked, this, &MainWindow::SetRAID3_5);
    connect(ui->RAID51_RAID6, &QRadioButton::clicked, this, &MainWindow::SetRAID5_1_6);
    connect(ui->RAID61, &QRadioButton::clicked, this, &MainWindow::SetRAID6_1);
    connect(ui->IPSAN, &QRadioButton::clicked, this, &MainWindow::SetIPSAN);
    connect(ui->Server, &QRadioButton::clicked, this, &MainWindow::DisableIPSAN);
    connect(ui->Unit_Expand, &QLineEdit::editingFinished, this, &MainWindow::SetUnitExpand);
    connect(ui->C_Volume_B, &QPushButton::clicked, this, &MainWindow::CalculateCapacity);
    connect(ui->C_Disk_Button, &QPushButton::clicked, this, &MainWindow::CalculateDisk);
}

// --- Stream rate ---------------------------------------------------------

void MainWindow::SetStreamPreset(quint64 mbps, double mbpsReal, quint64 kbps)
{
    streamMbps = mbps;
    streamMbpsReal = mbpsReal;
    streamKbps = kbps;
    ui->Input_CodStream->setEnabled(false);
}

void MainWindow::SetStream512K() { SetStreamPreset(0, 0.0, 512); }
void MainWindow::SetStream1M() { SetStreamPreset(1, 0.0, 0); }
void MainWindow::SetStream1_5M() { SetStreamPreset(0, 1.5, 0); }
void MainWindow::SetStream2M() { SetStreamPreset(2, 0.0, 0); }
void MainWindow::SetStream3M() { SetStreamPreset(3, 0.0, 0); }
void MainWindow::SetStream4M() { SetStreamPreset(4, 0.0, 0); }
void MainWindow::SetStream5M() { SetStreamPreset(5, 0.0, 0); }
void MainWindow::SetStream6M() { SetStreamPreset(6, 0.0, 0); }
void MainWindow::SetStream8M() { SetStreamPreset(8, 0.0, 0); }

// A rate standing in the field becomes the rate computed, as if it had just
// been typed; an empty field leaves the last preset's rate.
void MainWindow::OtherStreamChecked()
{
    ui->Input_CodStream->setEnabled(true);
    if (!ui->Input_CodStream->text().isEmpty())
        SetStreamOther();
}

void MainWindow::SetStreamOther()
{
    streamKbps = ParseField(ui->Input_CodStream->text());
    streamMbpsReal = 0.0;
    streamMbps = 0;
}

// --- Channels, days, CBR -------------------------------------------------

void MainWindow::SetPathNumber() { pathNumber = ParseField(ui->Path_Number->text()); }
void MainWindow::SetDayNumber() { dayNumber = ParseField(ui->Day_Number->text()); }

void MainWindow::SelectCBR()
{
    if (ui->CBR_Check->isChecked()) {
        ui->CBR_Number->setText(QStringLiteral("110"));
        cbrPercent = ParseField(ui->CBR_Number->text());
        ui->CBR_Number->setEnabled(true);
    } else {
        ui->CBR_Number->setText(QString::number(planning::preset::cbrPercent));
        cbrPercent = planning::preset::cbrPercent;
        ui->CBR_Number->setEnabled(false);
    }
}

void MainWindow::EditCBR() { cbrPercent = ParseField(ui->CBR_Number->text()); }

// --- Disks and arrays ----------------------------------------------------

void MainWindow::SetDiskCapacity2T()
{
    diskCapacityTB = 2;
    diskCapacityOtherGB = 0;
}

void MainWindow::SetDiskCapacity1T()
{
    diskCapacityTB = 1;
    diskCapacityOtherGB = 0;
}

void MainWindow::SetDiskCapacityOther()
{
    diskCapacityOtherGB = ParseField(ui->Input_DiskCa->text());
    diskCapacityTB = 0;
    // An exclusive pair refuses to uncheck its checked member, so the
    // exclusivity is lifted for the change.
    QButtonGroup *presets = ui->DiskCa_1T->group();
    presets->setExclusive(false);
    ui->DiskCa_1T->setChecked(false);
    ui->DiskCa_2T->setChecked(false);
    presets->setExclusive(true);
}

sizing::Raid MainWindow::CheckedRaid() const
{
    if (ui->RAID0_NORAID->isChecked())
        return sizing::Raid::Raid0;
    if (ui->RAID1_RAID10->isChecked())
        return sizing::Raid::Raid1_10;
    if (ui->RAID3_RAID5->isChecked())
        return sizing::Raid::Raid3_5;
    if (ui->RAID51_RAID6->isChecked())
        return sizing::Raid::Raid5_1_6;
    return sizing::Raid::Raid6_1;
}

void MainWindow::SetPanWei()
{
    panWei = ParseField(ui->PanWei->text());
    SetRaid(CheckedRaid());
}

void MainWindow::SetRaid(sizing::Raid raid)
{
    dataDiskNumber = sizing::dataDisksPerArray(raid, panWei);
}
void MainWindow::SetRAID0_NO() { SetRaid(sizing::Raid::Raid0); }
void MainWindow::SetRAID1_10() { SetRaid(sizing::Raid::Raid1_10); }
void MainWindow::SetRAID3_5() { SetRaid(sizing::Raid::Raid3_5); }
void MainWindow::SetRAID5_1_6() { SetRaid(sizing::Raid::Raid5_1_6); }
void MainWindow::SetRAID6_1() { SetRaid(sizing::Raid::Raid6_1); }

void MainWindow::SetIPSAN() { ui->Unit_Expand->setEnabled(true); }
void MainWindow::DisableIPSAN() { ui->Unit_Expand->setEnabled(false); }
void MainWindow::SetUnitExpand() { unitExpand = ParseField(ui->Unit_Expand->text()); }

// --- Capacity calculation ------------------------------------------------

bool MainWindow::CheckCapacityInputs()
{
    if (TextIsZero(ui->Path_Number->text())) {
        ShowError(QT_TR_NOOP("Path_Number"));
        ui->Path_Number->setText(QString::number(defaultPaths));
        pathNumber = defaultPaths;
        return true;
    }
    if (TextIsZero(ui->Day_Number->text())) {
        ShowError(QT_TR_NOOP("day_number"));
        ui->Day_Number->setText(QString::number(defaultDays));
        dayNumber = defaultDays;
        return true;
    }
    if (TextIsZero(ui->CBR_Number->text())) {
        ShowError(QT_TR_NOOP("CBR"));
        ui->CBR_Number->setText(QString::number(planning::preset::cbrPercent));
        cbrPercent = planning::preset::cbrPercent;
        return true;
    }
    const QString typedRate = ui->Input_CodStream->text();
    if (!typedRate.isEmpty()) {
        if (!TextIsZero(typedRate))
            return false;
        ShowError(QT_TR_NOOP("input_codestream"));
        ui->Input_CodStream->clear();
        return true;
    }
    for (QRadioButton *preset : {ui->CIF_512K, ui->D1_15M, ui->D1_1M, ui->D1_2M, ui->P720_3M,
                                 ui->P720_4M, ui->P1080_5M, ui->P1080_6M, ui->P1080_8M})
        if (preset->isChecked())
            return false;
    ShowError(QT_TR_NOOP("mei you she zhi ma liu"));
    return true;
}

void MainWindow::CalculateCapacity()
{
    if (CheckCapacityInputs())
        return;
    const auto capacity = sizing::capacity({streamMbps, streamMbpsReal, streamKbps}, pathNumber,
                                           dayNumber, cbrPercent);
    if (!capacity) {
        ShowError(RefusalKey(capacity.refusal()));
        return;
    }
    totalCapacityTB = capacity->terabytes;
    totalCapacityCeilTB = capacity->wholeTerabytes;
    ShowResult(ui->Total_Capacity, QString::number(totalCapacityCeilTB));
    ShowResult(ui->Total_Capacity_zzz,
               QString::fromStdString(sizing::fourDecimals(totalCapacityTB)));
}

// --- Disk and array calculation ------------------------------------------

bool MainWindow::CheckDiskInputs()
{
    if (ui->Total_Capacity->text().isEmpty() || ui->Total_Capacity_zzz->text().isEmpty()) {
        ShowError(QT_TR_NOOP("total_capa"));
        return true;
    }
    const QString typedSize = ui->Input_DiskCa->text();
    if (!typedSize.isEmpty() && TextIsZero(typedSize)) {
        ShowError(QT_TR_NOOP("yingpanrongliang"));
        ui->Input_DiskCa->clear();
        return true;
    }
    if (!ui->DiskCa_2T->isChecked() && !ui->DiskCa_1T->isChecked() && typedSize.isEmpty()) {
        ShowError(QT_TR_NOOP("Mei you she zhi Disk Capacity"));
        return true;
    }
    if (ui->IPSAN->isChecked() && TextIsZero(ui->Unit_Expand->text())) {
        ShowError(QT_TR_NOOP("jitoulianjiedekuozhanguishu"));
        ui->Unit_Expand->setText(QStringLiteral("0"));
        return true;
    }
    if (TextIsZero(ui->PanWei->text())) {
        ShowError(QT_TR_NOOP("PanWei"));
        ui->PanWei->setText(QString::number(defaultBays));
        panWei = defaultBays;
        SetRaid(CheckedRaid());
        return true;
    }
    return false;
}

// Every count is computed before any is shown, so that a refusal changes no
// result and no member.
void MainWindow::CalculateDisk()
{
    if (CheckDiskInputs())
        return;
    const bool server = ui->Server->isChecked();
    const auto plan = sizing::hardware(totalCapacityCeilTB,
                                       {{diskCapacityTB, diskCapacityOtherGB},
                                        panWei,
                                        CheckedRaid(),
                                        server ? sizing::Head::StorageServer : sizing::Head::IpSan,
                                        unitExpand});
    if (!plan) {
        ShowError(RefusalKey(plan.refusal()));
        return;
    }
    CalculateHardDiskNumber(plan->disks);
    if (server) {
        CalculateServerNumber(plan->servers);
        return;
    }
    CalculateHeadNumber(plan->heads);
    CalculateExpandNumber(plan->shelves);
}

void MainWindow::CalculateHardDiskNumber(quint64 disks)
{
    hardDiskNumber = disks;
    ShowResult(ui->HardDisk_Number, QString::number(hardDiskNumber));
}

void MainWindow::CalculateServerNumber(quint64 arrays)
{
    arrayNumber = arrays;
    ShowResult(ui->Server_Number, QString::number(arrayNumber));
}

void MainWindow::CalculateHeadNumber(quint64 heads)
{
    arrayNumber = heads;
    ShowResult(ui->Head_Number, QString::number(arrayNumber));
}

void MainWindow::CalculateExpandNumber(quint64 shelves)
{
    ShowResult(ui->Expand_Number, QString::number(shelves));
}

// --- Helpers -------------------------------------------------------------

// The message key of the box that reports a refusal of the arithmetic. The
// input checks catch the zero counts first; the arithmetic refuses them with
// the same meaning.
const char *MainWindow::RefusalKey(sizing::Refusal reason)
{
    switch (reason) {
    case sizing::Refusal::NoChannels:
        return QT_TR_NOOP("Path_Number");
    case sizing::Refusal::NoDays:
        return QT_TR_NOOP("day_number");
    case sizing::Refusal::NoCbr:
        return QT_TR_NOOP("CBR");
    case sizing::Refusal::NoRate:
        return QT_TR_NOOP("mei you she zhi ma liu");
    case sizing::Refusal::NoDiskSize:
        return QT_TR_NOOP("Mei you she zhi Disk Capacity");
    case sizing::Refusal::NoShelves:
        return QT_TR_NOOP("jitoulianjiedekuozhanguishu");
    case sizing::Refusal::NoBays:
        return QT_TR_NOOP("PanWei");
    case sizing::Refusal::BaysDoNotFitRaid:
    case sizing::Refusal::GroupsDoNotFit: // a level the window does not offer
        return QT_TR_NOOP("raid_bays");
    case sizing::Refusal::NoArrays:
    case sizing::Refusal::TooLarge:
        break;
    }
    return QT_TR_NOOP("too_large");
}

void MainWindow::ShowError(const char *key)
{
    QMessageBox::information(this, tr("error"), tr(key), QMessageBox::Close, QMessageBox::NoButton);
}

// Result fields stay disabled and are enabled only while their text is written.
void MainWindow::ShowResult(QLineEdit *field, const QString &text)
{
    field->setEnabled(true);
    field->clear();
    field->setText(text);
    field->setEnabled(false);
}

// Digits as an unsigned 64-bit number; text that does not convert (empty, or
// above 2^64 - 1) gives 0.
quint64 MainWindow::ParseField(const QString &text) { return text.toULongLong(nullptr, 10); }

bool MainWindow::TextIsZero(QString text) { return ParseField(text) == 0; }
