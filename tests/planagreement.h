// A plan's sites and total as storage-plan batch answers them for a file,
// and as the plan model that the planner and the page open files with
// holds them, in one text each, so that a test can say they agree.
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

#include "batch.h"
#include "plandriver.h"
#include "planmodel.h"

// A plan's sites and total as one text: "A 12.3596 5; B refused; total
// refused", the disks where a site has them.
struct Answer {
    QString text;
    bool operator==(const Answer &other) const { return text == other.text; }
};

inline QString siteText(const QString &name, const QJsonValue &tb, const QJsonValue &disks)
{
    QString text =
        name + QLatin1Char(' ') +
        (tb.isNull() ? QStringLiteral("refused") : QString::number(tb.toDouble(), 'f', 4));
    if (!disks.isNull())
        text += QLatin1Char(' ') + QString::number(disks.toInteger());
    return text;
}

// What storage-plan batch answers for the file.
inline Answer batchAnswer(const QString &path, const QStringList &options,
                          QString *messages = nullptr)
{
    const PlanRun run = runPlan(QStringList{QStringLiteral("batch"), QStringLiteral("--format"),
                                            QStringLiteral("jsonl"), path} +
                                options);
    if (messages)
        *messages = run.err;
    QStringList parts;
    for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonObject row = QJsonDocument::fromJson(line.toUtf8()).object();
        const QString kind = row.value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("site") || kind == QLatin1String("total"))
            parts << siteText(
                kind == QLatin1String("total") ? QStringLiteral("total")
                                               : row.value(QStringLiteral("site")).toString(),
                row.value(QStringLiteral("capacity_tb")), row.value(QStringLiteral("disks")));
    }
    return {parts.join(QStringLiteral("; "))};
}

// What a plan opened from the file holds, as the planner and the page open
// it.
inline Answer modelAnswer(const QString &path, const QStringList &options)
{
    planning::PlanModel::Contents contents;
    planning::BatchPlanner reader(
        QString(), [&](const planning::BatchRow &row) { planning::addReadRow(contents, row); },
        [&](const std::vector<std::string> &carried) { contents.carriedNames = carried; });
    std::vector<planning::ColumnMap> maps;
    for (qsizetype i = 0; i + 1 < options.size(); ++i)
        if (options[i] == QLatin1String("--map")) {
            const QStringList map = options[i + 1].split(QLatin1Char('='));
            maps.push_back({map[0].toStdString(), planning::columnNamed(map[1].toStdString())});
        }
    reader.setColumnMaps(maps);
    reader.setSkipHidden(options.contains(QStringLiteral("--skip-hidden")));
    reader.setAllSheets(options.contains(QStringLiteral("--all-sheets")));
    if (path.endsWith(QLatin1String(".xlsx"))) {
        reader.readWorkbook(path, QString());
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the file");
        const QByteArray bytes = file.readAll();
        reader.feed(bytes.constData(), std::size_t(bytes.size()));
        reader.finish();
    }
    planning::PlanModel model;
    model.reset(std::move(contents));
    QStringList parts;
    const auto tb = [](const planning::Problem &problem, double terabytes) {
        return problem ? QJsonValue() : QJsonValue(terabytes);
    };
    for (const planning::PlanSite &site : model.sites())
        parts << siteText(
            QString::fromStdString(site.name), tb(site.plan.problem, site.plan.total.terabytes),
            site.plan.hardware && !site.plan.problem ? QJsonValue(qint64(site.plan.hardware->disks))
                                                     : QJsonValue());
    const planning::ProjectTotal &total = model.total();
    parts << siteText(QStringLiteral("total"),
                      total.complete() ? QJsonValue(total.capacity.terabytes) : QJsonValue(),
                      total.complete() && total.disks != 0 ? QJsonValue(qint64(total.disks))
                                                           : QJsonValue());
    return {parts.join(QStringLiteral("; "))};
}

// That the plan model holds what batch answers for the file, and that it is
// what the same cameras written plainly (as CSV, in plainPath) give, or
// refused (rows or the whole file) where plain is empty. A failure ends the
// test.
inline void agreesWithPlain(const QString &path, const QStringList &options,
                            const QByteArray &plain, const QString &plainPath)
{
    const Answer batch = batchAnswer(path, options);
    // A file refused as a whole: batch answers no row, the model's reading
    // throws.
    Answer model;
    try {
        model = modelAnswer(path, options);
    } catch (const planning::BatchFailure &) {
        model.text = QStringLiteral("total refused");
    }
    QCOMPARE(model.text, batch.text.isEmpty() ? QStringLiteral("total refused") : batch.text);
    if (plain.isEmpty()) {
        QVERIFY2(batch.text.endsWith(QLatin1String("total refused")) || batch.text.isEmpty(),
                 qPrintable(batch.text));
        return;
    }
    QFile file(plainPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(plain) < 0)
        qFatal("cannot write the file");
    file.close();
    QCOMPARE(batch.text, batchAnswer(plainPath, {}).text);
}
