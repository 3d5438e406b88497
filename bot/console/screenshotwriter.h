#pragma once
// Renders every page and sub-page of the main window (and its dialogs) to PNG files named after
// them, for checking the look of the window without a screen.

#include <functional>

#include <QString>
#include <QStringList>

namespace mervok::console {

class MainWindow;
class PageContext;

class ScreenshotWriter
{
public:
    // Returns the files written.
    static QStringList writeAll(MainWindow &window, PageContext &context, const QString &folder);

    // Shots a feature adds: prepare runs before the pages are drawn (to give them content), shoot
    // after them (for the feature's own windows) and returns the files it wrote.
    struct Extra
    {
        std::function<void(MainWindow &, PageContext &)> prepare;
        std::function<QStringList(MainWindow &, PageContext &, const QString &folder)> shoot;
    };
    static void addExtra(Extra extra);
};

} // namespace mervok::console
