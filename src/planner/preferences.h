// The hardware the user prefers for the sites they start in the window,
// kept in the planner's settings, and the dialog that sets it.
#pragma once

#include <QDialog>

#include "project.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace planner {

// The preferred hardware, or the calculator's presets when none is set.
planning::Texts preferredHardware();
void setPreferredHardware(const planning::Texts &hardware);

class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(const planning::Texts &hardware, QWidget *parent = nullptr);

    planning::Texts hardware() const;
    // Whether every site of the open plan is to take the hardware too.
    bool forWholePlan() const;

private:
    void check();

    QComboBox *disk, *raid, *head;
    QLineEdit *bays, *shelves;
    QCheckBox *wholePlan;
    QLabel *problem;
    QDialogButtonBox *buttons;
};

} // namespace planner
