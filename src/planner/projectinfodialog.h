// The project's name, customer, designer and date, as the report's first
// page shows them and the plan's workbook keeps them.
#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

#include "projectinfo.h"

namespace Ui {
class ProjectInfoDialog;
}

namespace planner {

class ProjectInfoDialog : public QDialog {
    Q_OBJECT

public:
    // A plan with no date shows today's.
    explicit ProjectInfoDialog(const planning::ProjectInfo &info, QWidget *parent = nullptr);
    ~ProjectInfoDialog() override;

    planning::ProjectInfo info() const;

private:
    std::unique_ptr<Ui::ProjectInfoDialog> ui;
    QDate offeredDate; // today's, shown where the plan had no date
};

} // namespace planner
