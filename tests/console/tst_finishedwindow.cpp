// The whole administration window of a fully wired bot, offscreen: every page of the designed
// layout is there and opens, and every entry of the main menu is there in its order and does its
// work without taking the window down.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "bot/app/wiring.h"
#include "bot/console/aboutdialog.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "support/windowfixture.h"

using namespace mervok;
using namespace mervok::console;

namespace {

struct WiredWindow : WindowParts
{
    explicit WiredWindow(const QString &dir)
        : engine(dir, std::make_unique<engine::FakeClock>())
        , features(app::wireFeatures(engine))
        , view(engine, features.console())
    {
        QString why;
        if (!engine.start(&why))
            QTest::qFail(qPrintable(QStringLiteral("the engine did not start: ") + why), __FILE__, __LINE__);
        build(view);
        show();
    }
    ~WiredWindow()
    {
        window.reset();
        engine.shutdown();
    }
    engine::Engine engine;
    app::Features features;
    EngineView view;
};

// Closes whatever dialog or message box an action opens, so a modal window cannot stop the walk.
class DialogCloser : public QObject
{
public:
    DialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++closed;
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start(20);
    }
    int closed = 0;

private:
    QTimer m_timer;
};

} // namespace

class TestFinishedWindow : public QObject
{
    Q_OBJECT

private slots:
    void everyDesignedPageIsThereAndOpens();
    void everyMenuEntryInItsOrder();
    void aboutNamesVersionBuildAndLibraries();
};

void TestFinishedWindow::everyDesignedPageIsThereAndOpens()
{
    QTemporaryDir dir;
    WiredWindow w(dir.path());
    QStringList missing;
    for (const QString &main : PageRegistry::mainPages()) {
        if (main == PageRegistry::menuPage())
            continue;
        QStringList registered;
        for (const PageRegistration &p : w.pages.subPages(main))
            registered << p.caption;
        for (const QString &caption : PageRegistry::designedOrder(main))
            if (!registered.contains(caption))
                missing << main + QStringLiteral(" / ") + caption;
        // Each sub-page is built and drawn.
        for (const QString &id : w.window->subPageIds(main)) {
            w.window->showSubPage(id);
            QWidget *page = w.window->page(id);
            QVERIFY2(page, qPrintable(id));
            QVERIFY2(!page->grab().isNull(), qPrintable(id));
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("pages missing: ") + missing.join(QStringLiteral(", "))));
}

void TestFinishedWindow::everyMenuEntryInItsOrder()
{
    QTemporaryDir dir;
    WiredWindow w(dir.path());
    QStringList captions;
    QList<QAction *> actions;
    for (QAction *a : w.window->mainMenu()->actions()) {
        if (a->isSeparator())
            continue;
        captions << a->text();
        actions << a;
    }
    QCOMPARE(captions, MenuRegistry::designedOrder());
    QMenu *plugins = actions.at(captions.indexOf(QStringLiteral("Плагины")))->menu();
    QVERIFY(plugins);
    QCOMPARE(plugins->actions().value(0) ? plugins->actions().value(0)->text() : QString(), QStringLiteral("Загруженные"));

    // Every entry but those that reach the network (the update check, connecting) and the last,
    // which closes the window.
    DialogCloser closer;
    const QStringList notHere = {QStringLiteral("Подключиться"), QStringLiteral("Проверить обновления"),
                                 QStringLiteral("Выйти")};
    for (int i = 0; i < actions.size(); ++i) {
        if (notHere.contains(captions.at(i)) || actions.at(i)->menu())
            continue;
        const int closedBefore = closer.closed;
        actions.at(i)->trigger();
        QCoreApplication::processEvents();
        if (captions.at(i) == QStringLiteral("О программе"))
            QCOMPARE(closer.closed, closedBefore + 1); // its window was open
        if (captions.at(i) == QStringLiteral("Свернуть в трей")) {
            QVERIFY(!w.window->isVisible());
            w.window->show();
        }
        QVERIFY2(w.window, qPrintable(captions.at(i)));
    }
    QVERIFY(w.window->isVisible());
    actions.at(captions.indexOf(QStringLiteral("Выйти")))->trigger();
    QTRY_VERIFY(!w.window->isVisible());
}

void TestFinishedWindow::aboutNamesVersionBuildAndLibraries()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    AboutDialog about;
    QVERIFY(about.findChild<QLabel *>("lbAboutTitle")->text().contains(MainWindow::windowTitleText()));
    QVERIFY(about.findChild<QLabel *>("lbAboutBuild")->text().startsWith(QStringLiteral("Версия 9.8.7, собрана ")));
    auto *list = about.findChild<QTreeWidget *>("lvLibraries");
    QVERIFY(list);
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        names << item->text(0);
        QVERIFY2(!item->text(2).isEmpty(), qPrintable(item->text(0))); // every library names its licence
    }
    QVERIFY(names.first().startsWith(QStringLiteral("Qt ")));
    QCOMPARE(list->topLevelItem(0)->text(1), QString::fromLatin1(qVersion()));
    // The SQLite the program really runs on, as it reports itself.
    QVERIFY(names.contains(QStringLiteral("SQLite")));
    QVERIFY(QRegularExpression(QStringLiteral("^3\\.\\d+\\.\\d+")).match(list->topLevelItem(names.indexOf("SQLite"))->text(1)).hasMatch());
    QVERIFY(!about.grab().isNull());
}

QTEST_MAIN(TestFinishedWindow)
#include "tst_finishedwindow.moc"
