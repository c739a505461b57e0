/*
 * Fills a form with the project's texts and date and reads them back through
 * planning::projectText. A plan with no date and no texts, accepted untouched, gives back empty
 * information, for which offeredDate remembers the date put in.
 */
#include "projectinfodialog.h"

#include "ui_projectinfo.h"

namespace planner {

ProjectInfoDialog::ProjectInfoDialog(const planning::ProjectInfo &info, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ProjectInfoDialog>())
{
    ui->setupUi(this);
    ui->nameEdit->setText(QString::fromStdString(info.name));
    ui->customerEdit->setText(QString::fromStdString(info.customer));
    ui->designerEdit->setText(QString::fromStdString(info.designer));
    const QDate date = QDate::fromString(QString::fromStdString(info.date), Qt::ISODate);
    ui->dateEdit->setDate(date.isValid() ? date : QDate::currentDate());
    // Null where the plan had a valid date, so info() never mistakes that date for an offered one.
    offeredDate = date.isValid() ? QDate() : ui->dateEdit->date();
}

// Defined here, where the Ui class is complete, as unique_ptr needs to delete it.
ProjectInfoDialog::~ProjectInfoDialog() = default;

planning::ProjectInfo ProjectInfoDialog::info() const
{
    const auto text = [](const QLineEdit *edit) {
        return planning::projectText(edit->text().toStdString());
    };
    planning::ProjectInfo info{text(ui->nameEdit), text(ui->customerEdit), text(ui->designerEdit),
                               ui->dateEdit->date().toString(Qt::ISODate).toStdString()};
    // Today's date, offered where the plan had none, is no change by itself.
    if (ui->dateEdit->date() == offeredDate && info.name.empty() && info.customer.empty() &&
        info.designer.empty())
        info.date.clear();
    return info;
}

} // namespace planner
