#include "screenshotwriter.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "bot/store/table.h"
#include "mainwindow.h"
#include "pagecontext.h"
#include "pages/groupswindow.h"
#include "pages/usereditor.h"
#include "splashwindow.h"

namespace mervok::console {

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QString save(QWidget &w, const QDir &dir, const QString &name)
{
    settle();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    return w.grab().save(path) ? path : QString();
}

QList<ScreenshotWriter::Extra> &extras()
{
    static QList<ScreenshotWriter::Extra> list;
    return list;
}

} // namespace

void ScreenshotWriter::addExtra(Extra extra)
{
    extras().append(std::move(extra));
}

QStringList ScreenshotWriter::writeAll(MainWindow &window, PageContext &context, const QString &folder)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    QStringList written;
    const auto add = [&written](const QString &path) {
        if (!path.isEmpty())
            written << path;
    };
    static const QStringList mainIds = {"chat", "users", "rooms", "settings", "commands", "services", "statistics", "report"};

    for (const Extra &extra : extras())
        if (extra.prepare)
            extra.prepare(window, context);
    window.show();
    const QStringList captions = window.mainPageCaptions();
    for (int m = 0; m < captions.size(); ++m) {
        const QStringList subs = window.subPageIds(captions.at(m));
        if (subs.isEmpty()) {
            window.showMainPage(captions.at(m));
            add(save(window, dir, mainIds.value(m)));
            continue;
        }
        for (const QString &id : subs) {
            window.showSubPage(id);
            add(save(window, dir, id));
        }
    }

    // The main menu, drawn over the window as the operator sees it opened.
    {
        window.showMainPage(QStringLiteral("Пользователи"));
        settle();
        QPixmap shot = window.grab();
        QMenu *menu = window.mainMenu();
        menu->ensurePolished();
        menu->adjustSize();
        const QPixmap menuShot = menu->grab();
        QPainter p(&shot);
        p.drawPixmap(QPoint(8, 30), menuShot);
        p.end();
        const QString path = dir.filePath(QStringLiteral("menu.png"));
        if (shot.save(path))
            written << path;
    }

    SplashWindow splash;
    splash.setStage(QStringLiteral("Загрузка базы данных..."), 35);
    splash.show();
    add(save(splash, dir, QStringLiteral("splash")));
    splash.hide();

    if (context.database) {
        GroupsWindow groups(context, &window);
        groups.show();
        add(save(groups, dir, QStringLiteral("groups")));
        groups.hide();
        if (store::Table *users = context.table(QStringLiteral("Users")); users && users->isOpen()) {
            UserEditor editor(context, users->currentRowId(), QStringLiteral("Редактирование данных пользователя"), &window);
            editor.show();
            add(save(editor, dir, QStringLiteral("usereditor")));
            editor.hide();
        }
    }
    for (const Extra &extra : extras())
        if (extra.shoot)
            written += extra.shoot(window, context, folder);
    return written;
}

} // namespace mervok::console
