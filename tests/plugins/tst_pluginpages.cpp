// The console's plug-in and game tabs in the real window, offscreen, over a running bot with the
// real plug-ins: switches, the row actions, the access dialog and the menu entry.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QTimer>
#include <QtTest>

#include "bot/console/plugins/pluginaccessdialog.h"
#include "bot/console/plugins/pluginlistpage.h"
#include "bot/console/plugins/modulespage.h"
#include "bot/engine/consoleoptions.h"
#include "pluginhostfixture.h"
#include "support/windowfixture.h"

using mervok::console::PluginAccessDialog;
using mervok::console::PluginListPage;
using mervok::plugins::PluginState;
using Folder = mervok::plugins::PluginHost::Folder;

namespace {

struct Session
{
    PluginHostFixture f;
    std::unique_ptr<mervok::console::EngineView> view;
    WindowParts parts;

    Session()
    {
        for (const char *name : {"hostlook", "old", "valuta"})
            f.install(name, "Plugins");
        f.install("spinlot", "Games");
        f.install("mirror", "Games");
        f.start();
        view = std::make_unique<mervok::console::EngineView>(*f.engine, f.features.console());
        parts.build(*view);
        parts.show();
    }
    PluginListPage *page(const QString &id) { return parts.page<PluginListPage>(id); }
    void click(PluginListPage *page, const char *button) { page->button(QString::fromLatin1(button))->click(); }
};

} // namespace

class PluginPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void pagesAndMenu();
    void switchesAndStates();
    void deleteAndUnload();
    void settingsWindows();
    void accessDialog();
    void modulesPage();
};

void PluginPagesTest::pagesAndMenu()
{
    Session s;
    QVERIFY(s.parts.window->subPageIds("Сервисы").contains("services.plugins"));
    QVERIFY(s.parts.window->subPageIds("Сервисы").contains("services.games"));
    QAction *loaded = nullptr;
    for (QAction *action : s.parts.window->mainMenu()->findChildren<QAction *>()) {
        if (action->objectName() == u"miPluginsLoaded")
            loaded = action;
    }
    QVERIFY(loaded);
    QCOMPARE(loaded->text(), QString("Загруженные"));
    s.parts.window->showMainPage("Пользователи");
    loaded->trigger();
    QCOMPARE(s.parts.window->currentMainPage(), QString("Сервисы"));
    QVERIFY(s.parts.window->page("services.plugins")->isVisible());

    PluginListPage *plugins = s.page("services.plugins");
    QTableView *list = plugins->findChild<QTableView *>("PluginList");
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(list->model()->headerData(6, Qt::Horizontal).toString(), QString("Кому доступно использование"));
    QVERIFY(list->isColumnHidden(4));
    QCOMPARE(list->model()->index(2, 0).data().toString(), QString("Курс валют"));
    QCOMPARE(s.page("services.games")->findChild<QTableView *>("lvGames")->model()->columnCount(), 4);
}

void PluginPagesTest::switchesAndStates()
{
    Session s;
    PluginListPage *plugins = s.page("services.plugins");
    auto *processCommands = plugins->findChild<QCheckBox *>("CheckBoxPlgCmd");
    QVERIFY(processCommands->isChecked());
    processCommands->click();
    QVERIFY(!s.f.engine->consoleOptions().pluginCommands);
    auto *gamesOn = s.page("services.games")->findChild<QCheckBox *>("chAVGames");
    gamesOn->click();
    QVERIFY(!s.f.host().gamesEnabled());

    plugins = s.page("services.plugins");
    plugins->selectRow(2);
    s.click(plugins, "btnDisable");
    QCOMPARE(s.f.host().plugins()[2].state, PluginState::Disabled);
    s.click(plugins, "btnEnable");
    QCOMPARE(s.f.host().plugins()[2].state, PluginState::Enabled);
    // The incompatible row stays as it is and says why.
    plugins->selectRow(1);
    s.click(plugins, "btnEnable");
    QCOMPARE(s.f.host().plugins()[1].state, PluginState::Incompatible);
    QVERIFY(plugins->findChild<QLabel *>("lPluginDescription")
                ->text()
                .endsWith("\nНесовместимая версия, плагин не поддерживается, обновите его!"));
    s.click(plugins, "btnAccess");
    QCOMPARE(s.parts.prompter.shown, QStringList{"Изменять настройки неподдерживаемого плагина нельзя!"});
}

void PluginPagesTest::deleteAndUnload()
{
    Session s;
    PluginListPage *games = s.page("services.games");
    games->selectRow(0);
    s.parts.prompter.answer = false;
    s.click(games, "btnDeleteFile");
    QCOMPARE(s.parts.prompter.askedTitles, QStringList{"Предупреждение"});
    QCOMPARE(s.parts.prompter.asked, QStringList{"Вы действительно хотите удалить файл с диска?"});
    QVERIFY(QFile::exists(s.f.dir.filePath("Games/mirror.so")));
    s.parts.prompter.answer = true;
    s.click(games, "btnDeleteFile");
    QVERIFY(!QFile::exists(s.f.dir.filePath("Games/mirror.so")));
    s.click(games, "btnUnload");
    QCOMPARE(s.f.host().gameIndex(), QStringList{"spinlot.so=GAME"});
    QCOMPARE(games->findChild<QTableView *>("lvGames")->model()->rowCount(), 1);

    PluginListPage *plugins = s.page("services.plugins");
    plugins->selectRow(0);
    s.click(plugins, "btnUnload");
    QCOMPARE(s.f.host().plugins().size(), 2);
    QVERIFY(!s.f.host().kindIndex().contains("Get IP from Domain=CMD"));
}

void PluginPagesTest::settingsWindows()
{
    Session s;
    PluginListPage *plugins = s.page("services.plugins");
    plugins->selectRow(2);
    s.click(plugins, "btnSettings");
    QCOMPARE(s.parts.prompter.shown, QStringList{"У плагина нет настроек"});

    // spinlot's own window, made by the library in this process; it outlives the page's call.
    PluginListPage *games = s.page("services.games");
    games->selectRow(1);
    s.click(games, "btnSettings");
    QWidget *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == u"Настройки плагина")
            window = w;
    }
    QVERIFY(window);
    // At shutdown the game closes it (FinishPlugin) before its library is let go.
    QPointer<QWidget> watched(window);
    s.f.stop();
    QVERIFY(watched.isNull());
}

void PluginPagesTest::accessDialog()
{
    Session s;
    PluginListPage *plugins = s.page("services.plugins");
    plugins->selectRow(0);
    bool sawEmptyRefusal = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<PluginAccessDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Настройки плагина"));
        auto *word = dialog->findChild<QLineEdit *>("ePluginCmd");
        QCOMPARE(word->text(), QString("!домен"));
        word->setText("  ");
        dialog->accept();
        sawEmptyRefusal =
            s.parts.prompter.shown == QStringList{"Введите текст основной команды!"} && dialog->isVisible();
        word->setText("!ip");
        dialog->findChild<QPushButton *>("btnSelectAll")->click();
        QCOMPARE(dialog->selectedGroups().size(), dialog->findChild<QListWidget *>()->count());
        dialog->findChild<QPushButton *>("btnSelectNone")->click();
        dialog->findChild<QListWidget *>()->item(1)->setCheckState(Qt::Checked);
        dialog->accept();
    });
    s.click(plugins, "btnAccess");
    QVERIFY(sawEmptyRefusal);
    QCOMPARE(s.f.host().plugins()[0].command, QString("!ip"));
    QCOMPARE(s.f.host().plugins()[0].groups, QString("Администраторы,"));
    QCOMPARE(plugins->findChild<QTableView *>("PluginList")->model()->index(0, 5).data().toString(), QString("!ip"));
}

QTEST_MAIN(PluginPagesTest)
// The Modules folder as the page shows it, and the chat filter tried on a typed line: missing
// first, then installed while the window is open and found after "Обновить".
void PluginPagesTest::modulesPage()
{
    Session s;
    auto *page = s.parts.page<mervok::console::ModulesPage>("services.modules");
    QVERIFY(page);
    auto *state = page->findChild<QLabel *>("lbFilterModuleState");
    auto *sample = page->findChild<QLineEdit *>("eModuleSample");
    QVERIFY(state->text().contains("не найден"));
    QVERIFY(!sample->isEnabled());

    QVERIFY(s.f.install("module_upper", "Modules", mervok::plugins::PluginHost::filterModuleFile()));
    QVERIFY(s.f.install("module_throws", "Modules", "other.so"));
    page->findChild<QPushButton *>("btRefreshModules")->click();
    QVERIFY2(state->text().contains("найден:"), qPrintable(state->text()));
    auto *files = page->findChild<QTreeWidget *>("lvModules");
    QCOMPARE(files->topLevelItemCount(), 2);
    QCOMPARE(files->topLevelItem(0)->text(0), mervok::plugins::PluginHost::filterModuleFile());
    QVERIFY(files->topLevelItem(0)->text(1).startsWith("Фильтр сообщений чата"));
    QVERIFY(sample->isEnabled());
    sample->setText("привет, мир");
    page->findChild<QPushButton *>("btTryModule")->click();
    QCOMPARE(page->findChild<QLabel *>("lbModuleResult")->text(), QString("ПРИВЕТ, МИР"));
}

#include "tst_pluginpages.moc"
