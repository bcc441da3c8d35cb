#include "commandline.h"

#include "app/startup.h"
#include "app/version.h"
#include "ui/texts.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace tinctor::app {

namespace {

// The parser's own wording is the toolkit's, in its Italian translation; only the options'
// descriptions are the program's.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QString::fromUtf8(ui::text::HelpOption)};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QString::fromUtf8(ui::text::VersionOption)};

    Parser()
    {
        // "-platform" is one unknown option, not the eight letters of "-p -l -a ...".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QString::fromUtf8(ui::text::HelpDescription)
                                             .arg(QLatin1String(version::ProductName),
                                                  QLatin1String(version::Text),
                                                  QLatin1String(version::Comment)));
        parser.addOption(help);
        parser.addOption(version);
    }
};

void printLine(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fprintf(stream, "%s\n", bytes.constData());
}

// The answer, given through the toolkit's core alone: its translation of the parser's words, and
// the program's name as it was started, as the usage line shows it.
int answer(int argc, char* argv[])
{
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(version::ProductName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(version::Text));
    useItalianToolkitTexts(core);
    Parser parsed;
    if (!parsed.parser.parse(QCoreApplication::arguments())) {
        printLine(stderr,
                  QString::fromUtf8(ui::text::CommandLineError).arg(parsed.parser.errorText()));
        return CommandLineMistaken;
    }
    if (!parsed.parser.positionalArguments().isEmpty()) {
        printLine(stderr, QString::fromUtf8(ui::text::UnexpectedArgument)
                              .arg(parsed.parser.positionalArguments().constFirst()));
        return CommandLineMistaken;
    }
    if (parsed.parser.isSet(parsed.help)) {
        std::fputs(parsed.parser.helpText().toLocal8Bit().constData(), stdout);
        return CommandLineAnswered;
    }
    printLine(stdout, QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                  QCoreApplication::applicationVersion()));
    return CommandLineAnswered;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char* argv[])
{
    if (argc <= 1)
        return std::nullopt;
    return answer(argc, argv);
}

} // namespace tinctor::app
