// The calculator window: the form, the calculator state that its inputs keep,
// and the two calculations that the buttons run.
#pragma once

#include <QMainWindow>

#include "sizing.h"

class QLineEdit;
class Ui_MainWindow;
using MainWindowUi = Ui_MainWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The inputs as the fields hold them, the rate and the disk size in the
    // forms the planning readers take (a typed Kbit/s rate as NK, a typed
    // size in GB as NG), and the choices by the labels the window shows.
    QString rateText() const;
    QString channelsText() const;
    QString daysText() const;
    bool cbrChecked() const;
    QString cbrText() const;
    QString diskText() const;
    QString baysText() const;
    QString raidLabel() const;
    QString headLabel() const;
    bool ipSan() const;
    QString shelvesPerHeadText() const;

    // The results as the window shows them; empty before a calculation.
    QString capacityText() const;
    QString wholeCapacityText() const;
    QString disksText() const;
    QString serversText() const;
    QString headsText() const;
    QString shelvesText() const;

private slots:
    void SetStream512K();
    void SetStream1M();
    void SetStream1_5M();
    void SetStream2M();
    void SetStream3M();
    void SetStream4M();
    void SetStream5M();
    void SetStream6M();
    void SetStream8M();
    void OtherStreamChecked();
    void SetStreamOther();
    void SetPathNumber();
    void SetDayNumber();
    void SelectCBR();
    void EditCBR();
    void CalculateCapacity();
    void SetDiskCapacity2T();
    void SetDiskCapacity1T();
    void SetDiskCapacityOther();
    void SetPanWei();
    void SetRAID0_NO();
    void SetRAID1_10();
    void SetRAID3_5();
    void SetRAID5_1_6();
    void SetRAID6_1();
    void SetIPSAN();
    void DisableIPSAN();
    void SetUnitExpand();
    void CalculateDisk();

private:
    void InstallInterfaceFont();
    void GroupDiskSizeChoices();
    void InstallCatalogue();
    void InstallValidators();
    void SetInitialState();
    void ConnectSignals();

    void SetStreamPreset(quint64 mbps, double mbpsReal, quint64 kbps);
    void SetRaid(sizing::Raid raid);
    sizing::Raid CheckedRaid() const;

    bool CheckCapacityInputs();
    bool CheckDiskInputs();
    void CalculateHardDiskNumber(quint64 disks);
    void CalculateServerNumber(quint64 arrays);
    void CalculateHeadNumber(quint64 heads);
    void CalculateExpandNumber(quint64 shelves);

    void ShowError(const char *key);
    static const char *RefusalKey(sizing::Refusal reason);
    static void ShowResult(QLineEdit *field, const QString &text);
    static quint64 ParseField(const QString &text);
    static bool TextIsZero(QString text);

    MainWindowUi *ui;

    // Calculator state. Integers are unsigned 64-bit; the results (arrayNumber,
    // totalCapacityCeilTB, totalCapacityTB, hardDiskNumber) are written by the
    // calculations before they are read.
    quint64 streamMbps = 0;
    double streamMbpsReal = 0.0;
    quint64 streamKbps = 0;
    quint64 pathNumber = 0;
    quint64 dayNumber = 0;
    quint64 cbrPercent = 0;
    quint64 diskCapacityTB = 0;
    quint64 diskCapacityOtherGB = 0;
    quint64 panWei = 0;
    quint64 arrayNumber = 0;
    quint64 unitExpand = 0;
    quint64 totalCapacityCeilTB = 0;
    double totalCapacityTB = 0.0;
    quint64 dataDiskNumber = 0;
    quint64 hardDiskNumber = 0;
};
