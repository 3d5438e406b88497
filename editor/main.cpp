// quillon: the chat-script editor. "quillon [script]" opens the script; "--data-dir DIR" sets the
// folder of Scripts/ and of the files test runs use; "--screenshots DIR" renders pictures and exits.

#include <QApplication>
#include <QCommandLineParser>

#include "editor/mainwindow.h"
#include "editor/screenshots.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of Scripts/ and script files."),
                                     QStringLiteral("dir"), QCoreApplication::applicationDirPath());
    const QCommandLineOption screenshots(QStringLiteral("screenshots"),
                                         QStringLiteral("Render the window to PNG files in dir and exit."),
                                         QStringLiteral("dir"));
    parser.addOptions({dataDir, screenshots});
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("The script to open."));
    parser.process(app);

    if (parser.isSet(screenshots))
        return mervok::editor::renderScreenshots(parser.value(screenshots)) ? 0 : 1;

    mervok::editor::MainWindow window(parser.value(dataDir));
    const QStringList arguments = parser.positionalArguments();
    window.start(arguments.isEmpty() ? QString() : arguments.first());
    window.show();
    return app.exec();
}
