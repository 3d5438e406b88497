#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "roomsfixture.h"
#include "support/windowfixture.h"

#include "bot/console/rooms/roomoptionspage.h"
#include "bot/engine/consoleoptions.h"
#include "bot/engine/fileoptions.h"

// The rooms' parts of the administration window, drawn offscreen around a running bot: the status
// bar following the relayed lines, and the room options page feeding the lists that are saved.
class TestRoomsWindow : public QObject
{
    Q_OBJECT
private slots:
    void statusBarShowsRelayedLines();
    void optionsPageListsReachTheFiles();
};

namespace {
constexpr quint32 kVasya = 500001, kMasha = 500002;

struct Window
{
    explicit Window(RoomsFixture &f)
        : view(*f.engine, f.features.console())
    {
        parts.build(view);
        parts.show();
    }
    QString status() const
    {
        auto *label = parts.window->findChild<QLabel *>(QStringLiteral("lbStatus"));
        return label ? label->text() : QStringLiteral("(no status bar)");
    }
    mervok::console::EngineView view;
    WindowParts parts;
};
} // namespace

void TestRoomsWindow::statusBarShowsRelayedLines()
{
    RoomsFixture f;
    f.addUser(kVasya, 1, "Вася", 1);
    f.addUser(kMasha, 2, "Маша", 1);
    Window w(f);
    QVERIFY(QTest::qWaitForWindowExposed(w.parts.window.get()));
    const QString before = w.status();

    f.say(kVasya, "привет <всем>");
    QCOMPARE(w.status(), QString("Общая - Вася [1]> привет <всем>"));
    f.rooms().options().displayForm = mervok::rooms::DisplayForm::UinId;
    f.say(kMasha, "и тебе");
    QCOMPARE(w.status(), QString("500002 [2]> и тебе"));

    // With the lines kept out of the window the status bar stays as it is.
    f.engine->fileOptions().dontViewMsgToApp = true;
    f.say(kVasya, "не видно");
    QCOMPARE(w.status(), QString("500002 [2]> и тебе"));
    f.engine->fileOptions().dontViewMsgToApp = false;
    f.engine->consoleOptions().lastLineInStatusBar = false;
    f.say(kVasya, "и так не видно");
    QCOMPARE(w.status(), QString("500002 [2]> и тебе"));
    QVERIFY(before != w.status());
}

void TestRoomsWindow::optionsPageListsReachTheFiles()
{
    RoomsFixture f;
    {
        Window w(f);
        auto *page = w.parts.page<mervok::console::RoomOptionsPage>(QStringLiteral("rooms.options"));
        QVERIFY(page);
        auto *forbidden = page->findChild<QPlainTextEdit *>(QStringLiteral("lbNoSymbolsOnRoomName"));
        auto *icons = page->findChild<QLineEdit *>(QStringLiteral("ilRoomIcons"));
        QVERIFY(forbidden && icons);
        forbidden->setPlainText("www.\nмат");
        icons->setFocus();
        QTest::keyClicks(icons, "4, 7");
        QCOMPARE(f.rooms().options().roomIcons, (QList<int>{4, 7}));
    }
    f.restart();
    QCOMPARE(f.rooms().options().forbiddenNameParts, (QStringList{"www.", "мат"}));
    QCOMPARE(f.rooms().options().roomIcons, (QList<int>{4, 7}));
    // The page of the next run shows them.
    Window w(f);
    auto *page = w.parts.page<mervok::console::RoomOptionsPage>(QStringLiteral("rooms.options"));
    QVERIFY(page);
    QCOMPARE(page->findChild<QPlainTextEdit *>(QStringLiteral("lbNoSymbolsOnRoomName"))->toPlainText(), QString("www.\nмат"));
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("ilRoomIcons"))->text(), QString("4, 7"));
}

QTEST_MAIN(TestRoomsWindow)
#include "tst_roomswindow.moc"
