// Runs the real storage-plan program: arguments in; standard output, standard
// error and exit status out.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct PlanRun {
    QString out;
    QByteArray bytes; // standard output as written, a byte-order mark included
    QString err;
    int status = -1;
};

// Standard output goes to outputFile when one is named; program is the one
// started, storage-plan unless another is named.
inline PlanRun runPlan(const QStringList &arguments, const QString &language = QStringLiteral("C"),
                       const QByteArray &input = {}, const QString &outputFile = {},
                       const QString &program = QStringLiteral(STORAGE_PLAN))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), language);
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    const QByteArray bytes = process.readAllStandardOutput();
    return {QString::fromUtf8(bytes), bytes, QString::fromUtf8(process.readAllStandardError()),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}
