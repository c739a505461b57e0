/*
 * Keeps the hardware texts for newly started sites in QSettings and lets the user edit them in a
 * dialog. Reading lays the stored texts over planning::defaultHardware(); writing stores one key
 * per column of hardwareColumns(), and both build the key the same way. The dialog fills its
 * fields from the texts it is given, and check() reads them back through hardware() at each edit
 * to decide on the message and the OK button. It stores nothing itself: whoever opens it takes
 * hardware() and forWholePlan() after it is accepted.
 */
#include "preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "headers.h"
#include "messages.h"
#include "planmodel.h"
#include "plantable.h"
#include "presets.h"
#include "values.h"

namespace planner {

namespace {

using planning::Column;

// Part of each stored key, before the column's name. If either changes, texts stored earlier are
// no longer found and the defaults show again.
const QString group = QStringLiteral("newSites/");

std::string &at(planning::Texts &texts, Column column) { return texts[std::size_t(column)]; }

QComboBox *choices(const QStringList &list, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(list);
    // Pressing Enter in the box would otherwise add the typed text to its list of choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

planning::Texts preferredHardware()
{
    planning::Texts texts = planning::defaultHardware();
    const QSettings settings;
    for (Column column : hardwareColumns()) {
        const QString key = group + QString::fromLatin1(planning::columnName(column));
        // Asks for the key, not for a text in it: a field stored empty stays empty, and only a
        // field never stored keeps its default.
        if (settings.contains(key))
            at(texts, column) = settings.value(key).toString().toStdString();
    }
    return texts;
}

// Stores empty texts too, so that an emptied field does not come back as the default.
void setPreferredHardware(const planning::Texts &hardware)
{
    QSettings settings;
    for (Column column : hardwareColumns())
        settings.setValue(group + QString::fromLatin1(planning::columnName(column)),
                          QString::fromStdString(hardware[std::size_t(column)]));
}

PreferencesDialog::PreferencesDialog(const planning::Texts &hardware, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Preferences"));
    QStringList disks;
    for (const char *size : planning::preset::disks)
        disks.append(QString::fromUtf8(size));
    disk = choices(disks, this);
    raid = choices(SiteTable::raidLabels(), this);
    head = choices(SiteTable::headLabels(), this);
    bays = new QLineEdit(this);
    shelves = new QLineEdit(this);
    // Named as the columns they fill.
    const std::pair<QWidget *, Column> fields[] = {{disk, Column::Disk},
                                                   {bays, Column::Bays},
                                                   {raid, Column::Raid},
                                                   {head, Column::Head},
                                                   {shelves, Column::Shelves}};
    for (const auto &[field, column] : fields)
        field->setObjectName(QString::fromLatin1(planning::columnName(column)));
    // A RAID or head text that reads as a choice shows as that choice's label; other text shows as
    // given, so one that does not read stays there to be corrected.
    const auto text = [&](Column column) {
        const std::string &given = hardware[std::size_t(column)];
        const QString label = SiteTable::choiceLabel(column, given);
        return label.isEmpty() ? QString::fromStdString(given) : label;
    };
    disk->setCurrentText(text(Column::Disk));
    bays->setText(text(Column::Bays));
    raid->setCurrentText(text(Column::Raid));
    head->setCurrentText(text(Column::Head));
    shelves->setText(text(Column::Shelves));
    wholePlan = new QCheckBox(tr("Give every site of this plan the same hardware"), this);
    problem = new QLabel(this);
    problem->setStyleSheet(QStringLiteral("color: #a00000;"));
    problem->setWordWrap(true);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(new QLabel(tr("Hardware of the sites you start here:"), this));
    // The titles are looked up in SiteTable's translation context, so one translation serves the
    // table and the dialog.
    form->addRow(SiteTable::tr("Disk"), disk);
    form->addRow(SiteTable::tr("Bays"), bays);
    form->addRow(SiteTable::tr("RAID"), raid);
    form->addRow(SiteTable::tr("Head"), head);
    form->addRow(SiteTable::tr("Shelves per head"), shelves);
    form->addRow(wholePlan);
    form->addRow(problem);
    form->addRow(buttons);
    // Connected only after the fields are filled, so that check() does not run on a half-filled
    // form; the call below judges the first texts.
    for (QComboBox *box : {disk, raid, head})
        connect(box, &QComboBox::currentTextChanged, this, &PreferencesDialog::check);
    for (QLineEdit *line : {bays, shelves})
        connect(line, &QLineEdit::textChanged, this, &PreferencesDialog::check);
    check();
}

// Fills the five hardware columns only. RAID and head come back as the boxes show them, perhaps as
// a label in the interface's language, which reads back as its choice.
planning::Texts PreferencesDialog::hardware() const
{
    planning::Texts texts;
    at(texts, Column::Disk) = disk->currentText().trimmed().toStdString();
    at(texts, Column::Bays) = bays->text().trimmed().toStdString();
    at(texts, Column::Raid) = raid->currentText().trimmed().toStdString();
    at(texts, Column::Head) = head->currentText().trimmed().toStdString();
    at(texts, Column::Shelves) = shelves->text().trimmed().toStdString();
    return texts;
}

bool PreferencesDialog::forWholePlan() const { return wholePlan->isChecked(); }

// Shelves only for a head that takes them; OK only for hardware that reads.
void PreferencesDialog::check()
{
    const planning::Texts texts = hardware();
    const auto reading = planning::readHardware(planning::hardwareText(texts));
    // A variant, as the text may not read as a head; get_if guards the get. Disabling the shelves
    // keeps their text, which hardware() still returns.
    const auto kind = planning::readHead(texts[std::size_t(Column::Head)]);
    shelves->setEnabled(std::get_if<sizing::Head>(&kind) &&
                        std::get<sizing::Head>(kind) == sizing::Head::IpSan);
    // Three cases: a problem is shown in its own words, no problem but no choice either asks for
    // what is missing, and a full choice without a problem hides the label. OK follows the choice
    // alone.
    const bool complete = reading.choice.has_value();
    QString why;
    if (reading.problem)
        why = planning::problemMessage(
            reading.problem, planning::Naming::Column, [&](planning::Field field) {
                return QString::fromStdString(texts[std::size_t(planning::columnOf(field))]);
            });
    else if (!complete)
        why = tr("Give the disk, the bays and the RAID level.");
    problem->setText(why);
    problem->setVisible(!why.isEmpty());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

} // namespace planner
