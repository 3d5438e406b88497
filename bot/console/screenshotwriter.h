#pragma once
// Renders every page and sub-page of the main window (and its dialogs) to PNG files named after
// them, for checking the look of the window without a screen.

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
};

} // namespace mervok::console
