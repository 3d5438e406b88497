#include "liveviewshots.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

#include "bot/console/mainwindow.h"
#include <QTabWidget>
#include "bot/console/pagecontext.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/messagequeue.h"
#include "bot/engine/statistics.h"
#include "bot/engine/templatelist.h"
#include "bot/engine/testusers.h"
#include "bot/engine/variablelist.h"
#include "bot/store/table.h"
#include "bot/pools/poolmanager.h"
#include "messagewindow.h"
#include "pooleditor.h"
#include "repairwindow.h"
#include "statuswindow.h"
#include "templateeditor.h"
#include "trayicon.h"
#include "testchattab.h"
#include "testwindow.h"

namespace mervok::console {

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QString grab(QWidget &w, const QString &folder, const QString &name)
{
    settle();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return w.grab().save(path) ? path : QString();
}

void say(TestWindow &test, quint32 uin, const QString &text)
{
    TestChatTab *tab = test.tab(uin);
    tab->input()->setPlainText(text);
    tab->send();
}

} // namespace

void LiveViewShots::prepare(MainWindow &window, PageContext &context)
{
    if (!context.engine)
        return;
    engine::Engine &engine = *context.engine;
    if (auto *d = context.services.diagnostics)
        d->runSelfCheck();

    auto *test = new TestWindow(engine, &window);
    test->setObjectName(QStringLiteral("TestFormShots"));
    engine.testUsers().setConnected(2, true);
    say(*test, 1, QStringLiteral("Привет! :-)"));
    say(*test, 1, engine.commandWord(store::Commands::help).isEmpty() ? QStringLiteral("!помощь")
                                                                       : engine.commandWord(store::Commands::help));
    say(*test, 2, QStringLiteral("Как зарегистрироваться? <b>не жирный</b>"));
    test->setTimingShown(true);

    const engine::Clock &clock = engine.clock();
    const QString stamp = clock.timeText() + u' ' + clock.dateText();
    engine.incomingQueue().append({123456789, QStringLiteral("Привет, бот! Как дела?"), stamp, 700100200});
    engine.incomingQueue().append({234567890, QStringLiteral("!вход"), stamp, 700100200});
    engine.delivery().addToOutgoingQueue(123456789, QStringLiteral("Добро пожаловать в чат! Выберите комнату:"),
                                         700100200);
    engine.delivery().addToOutgoingQueue(345678901, QStringLiteral("У Вас 2 непрочитанных сообщения."), 700100300);

    engine::Statistics &stats = engine.statistics();
    const qint64 in[] = {2, 5, 4, 9, 12, 10, 15, 18, 14, 20};
    const qint64 out[] = {3, 6, 5, 11, 15, 13, 19, 22, 17, 26};
    const qint64 online[] = {1, 2, 2, 3, 4, 4, 5, 5, 4, 6};
    for (int i = 0; i < 10; ++i) {
        stats.addChartPoint(engine::Statistics::Series::IncomingMessages, in[i]);
        stats.addChartPoint(engine::Statistics::Series::OutgoingMessages, out[i]);
        stats.addChartPoint(engine::Statistics::Series::UsersOnline, online[i]);
    }

    emit engine.chatLine(QStringLiteral("Прихожая - <a href=\"u123456789\">Светлана</a> [12]&gt; Всем привет! <img src=\"idx:0\">"));
    emit engine.chatLine(QStringLiteral("Прихожая - <a href=\"u234567890\">Кот_Бегемот</a> [7]&gt; Кто за викторину?"));
    emit engine.chatLine(QStringLiteral("<b>Администратор</b>: Викторина начнётся в 20:00"));

    engine.addError(-1, QStringLiteral("Ошибка в команде (123456789/%anketa%)"));
    engine.addError(1, QStringLiteral("Сервер ICQ не отвечает, повтор через минуту"));
    engine.addEventLog(QStringLiteral("ICQ 700100200: Подключено"));

    // Prepare runs again for every skin: add what is not there yet.
    if (auto *pools = context.services.pools; pools && !pools->hasPool(700100200)) {
        pools->addPool(700100200, QStringLiteral("kl9-Fq2"), 50);
        pools->addPool(700100300, QStringLiteral("m0Rz!x"), 25);
        pools->addPool(700100400, QStringLiteral("pa55"), 25);
        pools->statusChoice().status = 1;
        pools->statusChoice().xStatus = 10;
        pools->statusChoice().xStatusText = QStringLiteral("Кофе-брейк до 15:00");
    }
    auto &vars = engine.variables().rows();
    if (vars.isEmpty()) {
    vars.append({QStringLiteral("%site%"), QStringLiteral("chat.example.org")});
    vars.append({QStringLiteral("%admin%"), QStringLiteral("Администратор Вера (UIN 700100900)")});
    vars.append({QStringLiteral("%rules%"), QStringLiteral("Не флудить, не ругаться, уважать собеседников.")});
    }
    if (auto *templates = context.services.templates; templates && templates->size() == 0) {
        templates->store(-1, {QStringLiteral("Приветствие"),
                              QStringLiteral("Добро пожаловать в наш чат!<br>Правила: %rules%"), true, true});
        templates->store(-1, {QStringLiteral("Викторина"), QStringLiteral("Викторина начнётся в 20:00, не пропустите!"),
                              true, false});
        templates->store(-1, {QStringLiteral("Ответ администратора"),
                              QStringLiteral("Ваше обращение получено, ответим в течение часа."), false, true});
    }
    // Those of the sample users who are in the chat, as entering would have listed them.
    if (engine.onlineList().isEmpty()) {
        const QVariantList inChat = engine.rows(store::TableId::Users)
                                        .list(store::Users::UIN, store::Condition::greaterThan(store::Users::Room, -1));
        for (const QVariant &uin : inChat)
            engine.onlineList().append(quint32(uin.toLongLong()));
    }
    context.reloadAll();
    if (auto *d = context.services.diagnostics) {
        if (const store::Rows &commands = engine.rows(store::TableId::Commands);
            commands.isOpen() && !commands.columns().isEmpty()) {
            const QString field = commands.columns().last().name;
            if (d->errorList().rowOfLink(QStringLiteral("ec") + field) < 0)
                d->errorList().addError(2, QStringLiteral("Пустая команда <b>") + field + QStringLiteral("</b>   <a href=\"ec")
                                           + field + QStringLiteral("\">[Исправить]</a>"));
        }
    }
}

QStringList LiveViewShots::shoot(MainWindow &window, PageContext &context, const QString &folder)
{
    QStringList written;
    if (!context.engine)
        return written;
    if (auto *test = window.findChild<TestWindow *>(QStringLiteral("TestFormShots"))) {
        test->resize(820, 600);
        test->show();
        written << grab(*test, folder, QStringLiteral("testwindow"));
        test->tabs()->setCurrentIndex(1);
        written << grab(*test, folder, QStringLiteral("testwindow.tab2"));
        test->hide();
    }
    MessageWindow message(context, &window);
    message.setUin(123456789);
    message.textEdit()->setPlainText(QStringLiteral("Здравствуйте! Ваша заявка на комнату одобрена :-)"));
    message.show();
    written << grab(message, folder, QStringLiteral("messagewindow"));
    message.hide();

    if (auto *templates = context.services.templates; templates && templates->size() > 0) {
        TemplateEditor editor(*templates, 0, *context.prompter, &window);
        editor.show();
        written << grab(editor, folder, QStringLiteral("templateeditor"));
    }

    if (auto *pools = context.services.pools) {
        StatusWindow status(*pools, &window);
        status.show();
        written << grab(status, folder, QStringLiteral("statuswindow"));
        PoolEditor editor(*pools, 700100200, &window);
        editor.show();
        written << grab(editor, folder, QStringLiteral("pooleditor"));
    }
    if (auto *d = context.services.diagnostics) {
        const QStringList lines = d->errorList().lines();
        for (const QString &line : lines) {
            const qsizetype at = line.indexOf(QStringLiteral("href=\"ec"));
            if (at < 0)
                continue;
            const QString href = line.mid(at + 6, line.indexOf(u'"', at + 6) - at - 6);
            if (RepairWindow *w = RepairWindow::create(*d, href, &window)) {
                w->show();
                written << grab(*w, folder, QStringLiteral("repairwindow"));
                w->close();
            }
            break;
        }
    }
    if (TrayIcon *tray = TrayIcon::of(context)) {
        context.engine->statistics().addChatLineIn();
        context.engine->statistics().addNewUser();
        tray->setMiniWindowShown(true);
        if (MiniWindow *mini = tray->miniWindow()) {
            written << grab(*mini, folder, QStringLiteral("miniwindow"));
            tray->setMiniWindowShown(false);
        }
    }
    written.removeAll(QString());
    return written;
}

} // namespace mervok::console
