// The engine's template list and its file Templates.dat on a real data folder: the line format,
// reading at start-up (also from the folder earlier versions kept it in), writing at shutdown and
// by "Сохранить изменения".

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/listfiles.h"
#include "bot/engine/templatelist.h"
#include "bot/app/wiring.h"
#include "bot/store/textfile.h"
#include "support/datafolders.h"

using namespace mervok;
using engine::MessageTemplate;
using engine::TemplateList;

Q_DECLARE_METATYPE(MessageTemplate)

namespace {

// A started engine with the features as the program wires them.
struct StartedBot
{
    std::unique_ptr<engine::Engine> engine;
    app::Features features;
    engine::Engine *operator->() const { return engine.get(); }
    engine::Engine &operator*() const { return *engine; }
    explicit operator bool() const { return bool(engine); }
};

StartedBot startedEngine(const QString &dir)
{
    StartedBot bot;
    bot.engine = std::make_unique<engine::Engine>(
        dir, std::make_unique<engine::FakeClock>(QDateTime(QDate(2024, 3, 5), QTime(10, 0))));
    bot.features = app::wireFeatures(*bot.engine);
    QString why;
    if (!bot.engine->start(&why)) {
        qWarning("the engine did not start: %s", qPrintable(why));
        bot.engine.reset();
    }
    return bot;
}

} // namespace

class TestTemplateList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_folders.isValid()); }

    void lineFormat_data();
    void lineFormat();
    void editorTextAndBack_data();
    void editorTextAndBack();
    void offeredListsKeepListOrder();
    void changesAreSignalled();
    void noTemplatesAtFirstStart();
    void roundTripThroughStartAndShutdown();
    void readFromTheEarlierFolderWrittenToResources();
    void saveChangesWritesTheFile();
    void missingFileLeavesTheListAlone();

private:
    DataFolders m_folders;
};

void TestTemplateList::lineFormat_data()
{
    QTest::addColumn<MessageTemplate>("item");
    QTest::addColumn<QString>("line");
    QTest::newRow("both places") << MessageTemplate{"Привет", "Добро пожаловать!", true, true}
                                 << QStringLiteral("Привет=Добро пожаловать!¦Да¦Да¦");
    QTest::newRow("chat only") << MessageTemplate{"Правила", "Не флудить<br>Не ругаться", true, false}
                               << QStringLiteral("Правила=Не флудить<br>Не ругаться¦Да¦Нет¦");
    QTest::newRow("private only") << MessageTemplate{"Бан", "Вы забанены", false, true}
                                  << QStringLiteral("Бан=Вы забанены¦Нет¦Да¦");
    QTest::newRow("nowhere, mark-up kept") << MessageTemplate{"b", "<b>жирный</b> 5 > 3", false, false}
                                           << QStringLiteral("b=<b>жирный</b> 5 > 3¦Нет¦Нет¦");
    QTest::newRow("content with '='") << MessageTemplate{"Формула", "a=b", false, true}
                                      << QStringLiteral("Формула=a=b¦Нет¦Да¦");
}

void TestTemplateList::lineFormat()
{
    QFETCH(MessageTemplate, item);
    QFETCH(QString, line);
    const QString path = QDir(m_folders.fresh()).filePath(TemplateList::fileName());
    TemplateList list;
    list.store(-1, item);
    QVERIFY(list.save(path));
    QCOMPARE(store::readTextLines(path), QStringList{line});

    TemplateList back;
    QVERIFY(back.load(path));
    QCOMPARE(back.rows(), QList<MessageTemplate>{item});
}

void TestTemplateList::editorTextAndBack_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shownAgain");
    QTest::newRow("one line") << "Привет" << "Привет" << "Привет";
    QTest::newRow("LF") << "a\nb" << "a<br>b" << "a\nb";
    QTest::newRow("CR LF once") << "a\r\nb" << "a<br>b" << "a\nb";
    QTest::newRow("lone CR") << "a\rb" << "a<br>b" << "a\nb";
    QTest::newRow("empty lines kept") << "a\n\nb\n" << "a<br><br>b<br>" << "a\n\nb\n";
}

void TestTemplateList::editorTextAndBack()
{
    QFETCH(QString, editor);
    QFETCH(QString, stored);
    QFETCH(QString, shownAgain);
    QCOMPARE(TemplateList::fromEditorText(editor), stored);
    QCOMPARE(TemplateList::toEditorText(stored), shownAgain);
}

void TestTemplateList::offeredListsKeepListOrder()
{
    // A file written by hand may spell the break in capitals.
    QCOMPARE(TemplateList::toEditorText(QStringLiteral("1<BR>2")), QStringLiteral("1\n2"));

    TemplateList list;
    list.store(-1, {"a", "1", true, false});
    list.store(-1, {"b", "2", false, true});
    list.store(-1, {"c", "3", true, true});
    list.store(-1, {"d", "4", false, false});
    QStringList chat, priv;
    for (const auto &t : list.chatTemplates())
        chat << t.name;
    for (const auto &t : list.privateTemplates())
        priv << t.name;
    QCOMPARE(chat, (QStringList{"a", "c"}));
    QCOMPARE(priv, (QStringList{"b", "c"}));

    // Storing into an existing row replaces it in place; a row outside the list appends.
    list.store(0, {"a2", "1", false, true});
    list.store(99, {"e", "5", true, false});
    QCOMPARE(list.size(), 5);
    QCOMPARE(list.rows().at(0).name, QStringLiteral("a2"));
    QCOMPARE(list.rows().at(4).name, QStringLiteral("e"));
    QCOMPARE(list.privateTemplates().first().name, QStringLiteral("a2"));
}

void TestTemplateList::changesAreSignalled()
{
    TemplateList list;
    QSignalSpy spy(&list, &TemplateList::changed);
    list.store(-1, {"a", "1", true, false});
    list.store(0, {"a", "2", true, false});
    QVERIFY(list.remove(0));
    QVERIFY(!list.remove(0)); // nothing there: no change
    list.clear();
    QCOMPARE(spy.count(), 4);
}

void TestTemplateList::noTemplatesAtFirstStart()
{
    const QString dir = m_folders.fresh();
    auto e = startedEngine(dir);
    QVERIFY(e);
    auto *list = e.features.templates;
    QVERIFY(list);
    QCOMPARE(list->size(), 0);
    QVERIFY(e->listFiles().pathOf(TemplateList::fileName()).endsWith("Resources/Templates.dat"));
    e->shutdown();
    // An empty list is still written: the next start reads an empty file, not a stale one.
    QVERIFY(QFile::exists(QDir(dir).filePath("Resources/Templates.dat")));
}

void TestTemplateList::roundTripThroughStartAndShutdown()
{
    const QString dir = m_folders.fresh();
    const QList<MessageTemplate> rows = {{"Привет", "Здравствуйте!<br>Рады видеть :-)", true, true},
                                         {"Правила", "1. Не флудить<br>2. Не ругаться", true, false},
                                         {"Личное", "Напишите администратору", false, true}};
    {
        auto e = startedEngine(dir);
        QVERIFY(e);
        for (const auto &row : rows)
            e.features.templates->store(-1, row);
        e->shutdown();
    }
    auto e = startedEngine(dir);
    QVERIFY(e);
    QCOMPARE(e.features.templates->rows(), rows);
    e->shutdown();
}

void TestTemplateList::readFromTheEarlierFolderWrittenToResources()
{
    const QString dir = m_folders.fresh();
    QDir(dir).mkpath("Services");
    QVERIFY(store::writeTextLinesAtomic(QDir(dir).filePath("Services/Templates.dat"),
                                        {"Старый=из Services¦Да¦Нет¦", "", "Второй=текст¦Нет¦Да¦"}));
    {
        auto e = startedEngine(dir);
        QVERIFY(e);
        auto *list = e.features.templates;
        QCOMPARE(list->size(), 2); // the empty line is no template
        QCOMPARE(list->rows().at(0), (MessageTemplate{"Старый", "из Services", true, false}));
        list->store(1, {"Второй", "изменён", false, true});
        e->shutdown();
    }
    // Written where it is read first, so the edit survives the next start.
    QCOMPARE(store::readTextLines(QDir(dir).filePath("Resources/Templates.dat")),
             (QStringList{"Старый=из Services¦Да¦Нет¦", "Второй=изменён¦Нет¦Да¦"}));
    auto e = startedEngine(dir);
    QVERIFY(e);
    QCOMPARE(e.features.templates->rows().at(1).content, QStringLiteral("изменён"));
    e->shutdown();
}

void TestTemplateList::saveChangesWritesTheFile()
{
    const QString dir = m_folders.fresh();
    auto e = startedEngine(dir);
    QVERIFY(e);
    e.features.templates->store(-1, {"Сейчас", "сохранить", false, true});
    QVERIFY(e->saveAll());
    QCOMPARE(store::readTextLines(QDir(dir).filePath("Resources/Templates.dat")),
             QStringList{"Сейчас=сохранить¦Нет¦Да¦"});
    e->shutdown();
}

void TestTemplateList::missingFileLeavesTheListAlone()
{
    TemplateList list;
    list.store(-1, {"a", "1", true, true});
    QVERIFY(!list.load(QDir(m_folders.fresh()).filePath("none.dat")));
    QCOMPARE(list.size(), 1);
}

QTEST_GUILESS_MAIN(TestTemplateList)
#include "tst_templatelist.moc"
