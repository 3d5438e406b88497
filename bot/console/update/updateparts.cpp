#include "updateparts.h"

#include <QApplication>
#include <QDir>

#include "bot/console/mainwindow.h"
#include "bot/console/menuregistry.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/screenshotwriter.h"
#include "bot/update/updatechecker.h"
#include "updatecontroller.h"
#include "updatenotice.h"
#include "updatepage.h"
#include "updatewindow.h"

#include <QLabel>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>

namespace mervok::console {

namespace {

QString grab(QWidget &w, const QString &folder, const QString &name)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return w.grab().save(path) ? path : QString();
}

QStringList shoot(MainWindow &window, PageContext &context, const QString &folder)
{
    QStringList written;
    UpdateController *controller = UpdateController::of(context);
    if (!controller)
        return written;
    const bool headerShown = controller->header() && controller->header()->isVisible();
    const QString news = controller->newsLabel() ? controller->newsLabel()->text() : QString();
    controller->showNews(QStringLiteral("<b>Mervok 1.4</b>: новое окно обновления и <font color=\"clTeal\">проверка подписи</font>"));
    written << grab(window, folder, QStringLiteral("mainwindow.news"));
    if (controller->header()) {
        controller->newsLabel()->setText(news);
        controller->header()->setVisible(headerShown);
    }

    UpdateNotice notice(&window);
    notice.setMarkup(update::UpdateChecker::noticeMarkup(false, QStringLiteral("1.4 Beta 1 Сборка 800"),
                                                         QUrl(QStringLiteral("https://example.org/download"))));
    notice.show();
    written << grab(notice, folder, QStringLiteral("updatenotice"));
    notice.hide();

    UpdateWindow start(controller->checker(), controller->installer(), *context.prompter, &window);
    start.availableVersion()->setText(QStringLiteral("1.4 Beta 1 Сборка 800"));
    start.history()->setPlainText(QStringLiteral("Сборка 800\n- новое окно обновления\n- исправления"));
    start.show();
    written << grab(start, folder, QStringLiteral("updatewindow"));
    start.pages()->setCurrentIndex(1);
    start.caption()->setText(QStringLiteral("  Процесс обновления"));
    start.status()->setText(QStringLiteral("Загрузка последней версии..."));
    start.progress()->setRange(0, 100);
    start.progress()->setValue(40);
    written << grab(start, folder, QStringLiteral("updatewindow.progress"));
    start.hide();
    return written;
}

} // namespace

void registerUpdateParts(PageRegistry &pages, MenuRegistry &menu)
{
    pages.add({QStringLiteral("settings.updates"), QStringLiteral("Настройки"), QStringLiteral("Обновления"),
               [](PageContext &c) -> QWidget * {
                   UpdateController *controller = UpdateController::of(c);
                   return controller ? static_cast<QWidget *>(new UpdatePage(c, *controller)) : new QWidget;
               }});
    menu.add({QStringLiteral("miCheckUpdates"), QStringLiteral("Проверить обновления"), [](PageContext &c) {
                  if (UpdateController *controller = UpdateController::of(c))
                      controller->checkForUpdates(true);
              }});

    static const bool shotsAdded = [] {
        ScreenshotWriter::addExtra({{}, &shoot});
        return true;
    }();
    Q_UNUSED(shotsAdded)
}

} // namespace mervok::console
