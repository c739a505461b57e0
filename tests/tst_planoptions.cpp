// storage-plan's options as its --help, its bash completion and its man
// page name them: for each subcommand the three must name the same options,
// and the usage line in --help those its option list holds.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "plandriver.h"

class PlanOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void sameOptionsEverywhere_data();
    void sameOptionsEverywhere();
};

namespace {

using Names = QSet<QString>;

// The options every subcommand takes, which the completion offers apart.
const Names global{QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("--lang")};

Names optionsIn(const QString &text, const QString &pattern)
{
    Names names;
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QString plain = text;
    plain.replace(QLatin1String("\\-"), QLatin1String("-"));
    const QRegularExpression part(pattern, QRegularExpression::MultilineOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    for (const auto &match : part.globalMatch(plain))
        for (const auto &name : option.globalMatch(match.captured(1)))
            names.insert(name.captured());
    return names - global;
}

QString fileText(const char *path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void PlanOptionsTest::sameOptionsEverywhere_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"capacity", "hardware", "retention", "batch", "columns"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void PlanOptionsTest::sameOptionsEverywhere()
{
    QFETCH(QString, command);
    const PlanRun help = runPlan({command, QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    // The option list: the lines that begin with an option, "-h, --help" too.
    const Names listed = optionsIn(help.out, QStringLiteral("^  ((?:-h, )?--[a-z-]+)"));
    // The usage line, up to the blank line after it.
    const Names usage =
        optionsIn(help.out, QStringLiteral("^storage-plan %1 (.*?)\\n\\n").arg(command));
    // The completion's case for the subcommand, up to its ;;.
    const Names completed =
        optionsIn(fileText(COMPLETION), QStringLiteral("^    %1\\)(.*?);;").arg(command));
    // The man page's synopsis line of the subcommand, up to its .br.
    const Names synopsis = optionsIn(
        fileText(MAN_PAGE), QStringLiteral("^\\.B storage-plan %1\\n(.*?)^\\.br").arg(command));
    QVERIFY2(!listed.isEmpty(), qPrintable(help.out));
    const auto shown = [](const Names &names) {
        QStringList list(names.begin(), names.end());
        list.sort();
        return list.join(QLatin1Char(' '));
    };
    QCOMPARE(shown(usage), shown(listed));
    QCOMPARE(shown(completed), shown(listed));
    QCOMPARE(shown(synopsis), shown(listed));
    // The options every subcommand takes are in its list and its completion.
    for (const char *option : {"-h, --help", "--version", "--lang <LANG>"})
        QVERIFY2(help.out.contains(QLatin1String(option)), option);
    QVERIFY(fileText(COMPLETION).contains(QLatin1String("--lang --help --version")));
}

QTEST_MAIN(PlanOptionsTest)
#include "tst_planoptions.moc"
