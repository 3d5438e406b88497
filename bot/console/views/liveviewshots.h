#pragma once
// Content and extra windows for the screenshots of the live views: a little traffic from the test
// users, a queued message each way, chart points and an error or two, then the test window and
// the message window drawn on their own.

#include <QString>
#include <QStringList>

namespace mervok::console {

class MainWindow;
class PageContext;

class LiveViewShots
{
public:
    static void prepare(MainWindow &window, PageContext &context);
    static QStringList shoot(MainWindow &window, PageContext &context, const QString &folder);
};

} // namespace mervok::console
