// The operator's chat helpers driven offscreen in the real window on a real database: the
// templates page with its editor, the template lists of the message window and the chat console,
// and the online list following the engine.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "bot/store/database.h"
#include "bot/console/views/chatconsolepage.h"
#include "bot/console/views/messagewindow.h"
#include "bot/console/views/onlinelistmodel.h"
#include "bot/console/views/onlinelistpage.h"
#include "bot/console/views/templateeditor.h"
#include "bot/console/views/templatespage.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/templatelist.h"
#include "bot/app/wiring.h"
#include "bot/store/table.h"
#include "bot/store/textfile.h"
#include "support/datafolders.h"
#include "support/windowfixture.h"

using namespace mervok;
using namespace mervok::console;
using engine::MessageTemplate;

namespace {

struct Session : WindowParts
{
    explicit Session(const QString &dir)
        : engine(dir, std::make_unique<engine::FakeClock>(QDateTime(QDate(2024, 3, 8), QTime(9, 30))))
        , features(app::wireFeatures(engine))
        , view(engine, features.console())
    {
        QString why;
        started = engine.start(&why);
        if (!started)
            QTest::qFail(qPrintable(QStringLiteral("the engine did not start: ") + why), __FILE__, __LINE__);
        build(view);
        show();
    }
    ~Session()
    {
        window.reset();
        engine.shutdown();
    }
    engine::TemplateList &templates() { return *features.templates; }
    // A Users row as registration leaves it.
    void addUser(quint32 uin, int id, const QString &nick, int room)
    {
        store::Table *users = engine.database().table(QStringLiteral("Users"));
        QVERIFY(users);
        QVERIFY(users->append({{"UIN", uin}, {"ID", id}, {"Nick", nick}, {"Room", room}}));
    }

    engine::Engine engine;
    app::Features features;
    EngineView view;
    bool started = false;
};

// Answers the next modal editor the way an operator would, once it is on screen.
void fillNextEditor(const QString &name, const QString &content, bool chat, bool priv, bool *seen,
                    QString *caption = nullptr)
{
    QTimer::singleShot(0, [=] {
        auto *editor = qobject_cast<TemplateEditor *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        *seen = true;
        if (caption)
            *caption = editor->windowTitle();
        editor->nameEdit()->setText(name);
        editor->contentEdit()->setPlainText(content);
        editor->chatBox()->setChecked(chat);
        editor->privateBox()->setChecked(priv);
        editor->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList itemsOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(MessageTemplate)

class TestChatViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_folders.isValid()); }

    void editorOpensWithCaptionAndFields_data();
    void editorOpensWithCaptionAndFields();
    void editorOk_data();
    void editorOk();
    void editorTextButtons();
    void pageButtonsAddEditDelete();
    void clearAsksFirst_data();
    void clearAsksFirst();
    void offeredListsFollowEveryChange();
    void choosingATemplateInsertsAtTheCursor();
    void editTemplatesShowsThePage();
    void onlineListFollowsTheEngine();
    void onlineListPicksUpChangesWithoutMessages();

private:
    DataFolders m_folders;
};

void TestChatViews::editorOpensWithCaptionAndFields_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("chat");
    QTest::addColumn<bool>("priv");
    QTest::newRow("adding") << -1 << "Создание шаблона" << "" << "" << false << false;
    QTest::newRow("editing, breaks as lines") << 1 << "Редактирование шаблона" << "Правила"
                                              << "1. Не флудить\n2. Не ругаться" << true << false;
    QTest::newRow("editing a private one") << 0 << "Редактирование шаблона" << "Привет" << "Здравствуйте!"
                                           << false << true;
}

void TestChatViews::editorOpensWithCaptionAndFields()
{
    QFETCH(int, row);
    Session s(m_folders.fresh());
    QVERIFY(s.started);
    s.templates().store(-1, {"Привет", "Здравствуйте!", false, true});
    s.templates().store(-1, {"Правила", "1. Не флудить<br>2. Не ругаться", true, false});
    TemplateEditor editor(s.templates(), row, s.prompter, s.window.get());
    QCOMPARE(editor.objectName(), QStringLiteral("TTemplateF"));
    QTEST(editor.windowTitle(), "caption");
    QTEST(editor.nameEdit()->text(), "name");
    QTEST(editor.contentEdit()->toPlainText(), "content");
    QTEST(editor.chatBox()->isChecked(), "chat");
    QTEST(editor.privateBox()->isChecked(), "priv");
    QCOMPARE(editor.chatBox()->text(), QStringLiteral("В чате"));
    QCOMPARE(editor.privateBox()->text(), QStringLiteral("В приватном сообщении"));
    QStringList buttons;
    for (const QPushButton *b : editor.findChildren<QPushButton *>())
        buttons << b->text();
    QCOMPARE(buttons, (QStringList{"Загрузить из файла", "Сохранить в файл", "Очистить текст", "OK", "Отмена"}));
}

void TestChatViews::editorOk_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QList<MessageTemplate>>("after");
    const MessageTemplate first{"Привет", "Здравствуйте!", true, false};
    QTest::newRow("empty name refused") << -1 << "" << "текст" << "Необходимо заполнить все поля"
                                        << QList<MessageTemplate>{first};
    QTest::newRow("empty content refused") << 0 << "Имя" << "" << "Необходимо заполнить все поля"
                                           << QList<MessageTemplate>{first};
    QTest::newRow("'=' in the name refused") << -1 << "a=b" << "текст"
                                             << "Название не может содержать символы \"=\" и \"¦\", содержимое - символ \"¦\""
                                             << QList<MessageTemplate>{first};
    QTest::newRow("'¦' in the content refused") << -1 << "Имя" << "a¦b"
                                                << "Название не может содержать символы \"=\" и \"¦\", содержимое - символ \"¦\""
                                                << QList<MessageTemplate>{first};
    QTest::newRow("new template is the last row")
        << -1 << "Пока" << "До свидания!\nЗаходите ещё" << ""
        << QList<MessageTemplate>{first, {"Пока", "До свидания!<br>Заходите ещё", true, true}};
    QTest::newRow("edit stores into its row") << 0 << "Привет2" << "Добрый день\r\n:-)" << ""
                                              << QList<MessageTemplate>{{"Привет2", "Добрый день<br>:-)", true, true}};
}

void TestChatViews::editorOk()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QString, notice);
    QFETCH(QList<MessageTemplate>, after);
    Session s(m_folders.fresh());
    s.templates().store(-1, {"Привет", "Здравствуйте!", true, false});
    TemplateEditor editor(s.templates(), row, s.prompter, s.window.get());
    editor.show();
    editor.nameEdit()->setText(name);
    editor.contentEdit()->setPlainText(content);
    editor.chatBox()->setChecked(true);
    editor.privateBox()->setChecked(true);
    editor.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    QCOMPARE(s.prompter.shown, notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(editor.isVisible(), !notice.isEmpty()); // closes only when stored
    QCOMPARE(s.templates().rows(), after);
}

void TestChatViews::editorTextButtons()
{
    Session s(m_folders.fresh());
    TemplateEditor editor(s.templates(), -1, s.prompter, s.window.get());
    const QString in = QDir(m_folders.fresh()).filePath("in.txt");
    QVERIFY(store::writeTextLinesAtomic(in, {"первая", "вторая"}));
    editor.contentEdit()->setPlainText("старое");
    QVERIFY(editor.loadFromFile(in));
    QCOMPARE(editor.contentEdit()->toPlainText(), QStringLiteral("первая\nвторая")); // replaced, not added
    QVERIFY(!editor.loadFromFile(QDir(m_folders.fresh()).filePath("none.txt")));
    QCOMPARE(editor.contentEdit()->toPlainText(), QStringLiteral("первая\nвторая"));

    const QString out = QDir(m_folders.fresh()).filePath("out.txt");
    editor.contentEdit()->setPlainText("один\nдва");
    QVERIFY(editor.saveToFile(out));
    QCOMPARE(store::readTextLines(out), (QStringList{"один", "два"}));

    editor.findChild<QPushButton *>(QStringLiteral("btnClearText"))->click();
    QVERIFY(editor.contentEdit()->toPlainText().isEmpty());
    QVERIFY(s.templates().rows().isEmpty()); // nothing is stored before "OK"
    editor.nameEdit()->setText("x");
    editor.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    QVERIFY(s.templates().rows().isEmpty());
}

void TestChatViews::pageButtonsAddEditDelete()
{
    Session s(m_folders.fresh());
    auto *page = s.page<TemplatesPage>(QStringLiteral("settings.templates"));
    QVERIFY(page);
    QTableView *table = page->table();
    QCOMPARE(table->model()->rowCount(), 0);
    QStringList headers;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        headers << table->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Название", "Содержимое", "Чат", "Приват"}));

    bool seen = false;
    QString caption;
    fillNextEditor("Привет", "Здравствуйте!\nРады видеть", true, false, &seen, &caption);
    page->findChild<QPushButton *>(QStringLiteral("btnAddTemplate"))->click();
    QVERIFY(seen);
    QCOMPARE(caption, QStringLiteral("Создание шаблона"));
    fillNextEditor("Пока", "До встречи", false, true, &seen);
    page->findChild<QPushButton *>(QStringLiteral("btnAddTemplate"))->click();
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Здравствуйте!<br>Рады видеть"));
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("Да"));
    QCOMPARE(table->model()->index(0, 3).data().toString(), QStringLiteral("Нет"));
    s.templates().store(-1, {"html", "<a href=\"x\">ссылка</a><br>2", false, false});
    // The tool tip shows the operator's mark-up as text, never as a live link.
    QCOMPARE(table->model()->index(2, 1).data(Qt::ToolTipRole).toString(),
             QStringLiteral("<qt>&lt;a href=&quot;x&quot;&gt;ссылка&lt;/a&gt;<br>2</qt>"));
    s.templates().remove(2);

    // "Редактировать" without a chosen row opens nothing.
    seen = false;
    fillNextEditor("ошибка", "ошибка", false, false, &seen);
    table->clearSelection();
    page->findChild<QPushButton *>(QStringLiteral("btnEditTemplate"))->click();
    QVERIFY(!seen);
    QApplication::processEvents();

    // A double click edits that row, in place.
    table->selectRow(1);
    fillNextEditor("Пока!", "До встречи", true, true, &seen, &caption);
    const QRect cell = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(seen);
    QCOMPARE(caption, QStringLiteral("Редактирование шаблона"));
    QCOMPARE(s.templates().size(), 2);
    QCOMPARE(s.templates().rows().at(1), (MessageTemplate{"Пока!", "До встречи", true, true}));
    QCOMPARE(table->currentIndex().row(), 1);

    table->selectRow(0);
    page->findChild<QPushButton *>(QStringLiteral("btnDeleteTemplate"))->click();
    QCOMPARE(s.templates().size(), 1);
    QCOMPARE(s.templates().rows().at(0).name, QStringLiteral("Пока!"));
    table->clearSelection();
    QVERIFY(!page->removeSelected());
    QCOMPARE(s.templates().size(), 1);
}

void TestChatViews::clearAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("yes empties the list") << true << 0;
    QTest::newRow("no keeps it") << false << 2;
}

void TestChatViews::clearAsksFirst()
{
    QFETCH(bool, answer);
    Session s(m_folders.fresh());
    s.templates().store(-1, {"a", "1", true, true});
    s.templates().store(-1, {"b", "2", true, true});
    auto *page = s.page<TemplatesPage>(QStringLiteral("settings.templates"));
    s.prompter.answer = answer;
    page->findChild<QPushButton *>(QStringLiteral("btnClearTemplates"))->click();
    QCOMPARE(s.prompter.askedTitles, QStringList{"Предупреждение"});
    QCOMPARE(s.prompter.asked, QStringList{"Вы действительно хотите удалить все шаблоны?"});
    QTEST(s.templates().size(), "left");
    QTEST(page->table()->model()->rowCount(), "left");
}

void TestChatViews::offeredListsFollowEveryChange()
{
    Session s(m_folders.fresh());
    s.templates().store(-1, {"Чат1", "c1", true, false});
    auto *chat = s.page<ChatConsolePage>(QStringLiteral("chat.console"));
    QVERIFY(chat);
    MessageWindow *message = MessageWindow::open(s.context);
    QCOMPARE(itemsOf(chat->templates()), QStringList{"Чат1"});
    QCOMPARE(itemsOf(message->templates()), QStringList{});

    s.templates().store(-1, {"Оба", "b", true, true});
    s.templates().store(-1, {"Лично", "p", false, true});
    QCOMPARE(itemsOf(chat->templates()), (QStringList{"Чат1", "Оба"}));
    QCOMPARE(itemsOf(message->templates()), (QStringList{"Оба", "Лично"}));

    s.templates().store(0, {"Чат1", "c1", false, true}); // moved to the private list, in list order
    QCOMPARE(itemsOf(chat->templates()), QStringList{"Оба"});
    QCOMPARE(itemsOf(message->templates()), (QStringList{"Чат1", "Оба", "Лично"}));

    s.templates().remove(1);
    QCOMPARE(itemsOf(chat->templates()), QStringList{});
    QCOMPARE(itemsOf(message->templates()), (QStringList{"Чат1", "Лично"}));

    s.prompter.answer = true;
    s.page<TemplatesPage>(QStringLiteral("settings.templates"))->clearAfterAsking();
    QCOMPARE(chat->templates()->count(), 0);
    QCOMPARE(message->templates()->count(), 0);
}

void TestChatViews::choosingATemplateInsertsAtTheCursor()
{
    Session s(m_folders.fresh());
    s.templates().store(-1, {"Правила", "1. Не флудить<br>2. Не ругаться", true, true});

    MessageWindow *message = MessageWindow::open(s.context, 123456789);
    message->textEdit()->setPlainText(QStringLiteral("Привет! "));
    message->textEdit()->moveCursor(QTextCursor::End);
    QListWidget *list = message->templates();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(message->textEdit()->toPlainText(), QStringLiteral("Привет! 1. Не флудить\n2. Не ругаться"));

    auto *chat = s.page<ChatConsolePage>(QStringLiteral("chat.console"));
    chat->input()->setText(QStringLiteral("ab"));
    chat->input()->setCursorPosition(1);
    chat->templates()->activated(0);
    QCOMPARE(chat->input()->text(), QStringLiteral("a1. Не флудить\n2. Не ругаться" "b"));
    QCOMPARE(chat->templates()->currentIndex(), -1); // the same template can be chosen again
}

void TestChatViews::editTemplatesShowsThePage()
{
    Session s(m_folders.fresh());
    s.window->showMainPage(QStringLiteral("Чат"));
    MessageWindow *message = MessageWindow::open(s.context);
    message->findChild<QPushButton *>(QStringLiteral("btnEditTemplates"))->click();
    QCOMPARE(s.window->currentMainPage(), QStringLiteral("Настройки"));
    QWidget *page = s.window->page(QStringLiteral("settings.templates"));
    QVERIFY(page);
    QTRY_VERIFY(page->isVisible());
}

void TestChatViews::onlineListFollowsTheEngine()
{
    Session s(m_folders.fresh());
    QVERIFY(s.started);
    store::Table *rooms = s.engine.database().table(QStringLiteral("Rooms"));
    QVERIFY(rooms && rooms->locate(QStringLiteral("ID"), 1));
    QVERIFY(rooms->setValue(QStringLiteral("icon"), 12));
    s.addUser(123456789, 7, QStringLiteral("Светлана"), 1);
    s.addUser(234567890, 8, QStringLiteral("Кот"), 0);
    s.addUser(345678901, 9, QStringLiteral("Гость"), 42); // a room that is gone

    auto *page = s.page<OnlineListPage>(QStringLiteral("chat.online"));
    QVERIFY(page);
    QAbstractItemModel *model = page->table()->model();
    QCOMPARE(model->rowCount(), 0);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"ID", "Ник", "UIN"}));

    // Users enter while messages are processed.
    s.engine.onlineList() << 123456789 << 234567890 << 345678901;
    s.engine.processTestMessage(1, QStringLiteral("привет"));
    QTRY_COMPARE(model->rowCount(), 3);
    const auto cell = [model](int r, int c) { return model->index(r, c).data().toString(); };
    QCOMPARE((QStringList{cell(0, 0), cell(0, 1), cell(0, 2)}), (QStringList{"7", "Светлана", "123456789"}));
    QCOMPARE((QStringList{cell(1, 0), cell(1, 1), cell(1, 2)}), (QStringList{"8", "Кот", "234567890"}));
    QCOMPARE(page->model()->pictureOf(0), 12);
    QCOMPARE(page->model()->pictureOf(1), OnlineListModel::kNoRoomPicture);
    QCOMPARE(page->model()->pictureOf(2), OnlineListModel::kNoRoomPicture);
    QVERIFY(!model->index(0, 0).data(Qt::DecorationRole).isNull());

    // A nick changes and the middle user leaves.
    store::Table *users = s.engine.database().table(QStringLiteral("Users"));
    QVERIFY(users->locate(QStringLiteral("UIN"), 123456789));
    QVERIFY(users->setValue(QStringLiteral("Nick"), QStringLiteral("Света")));
    s.engine.onlineList().removeAll(234567890);
    s.engine.processTestMessage(1, QStringLiteral("пока"));
    QTRY_COMPARE(model->rowCount(), 2);
    QCOMPARE(cell(0, 1), QStringLiteral("Света"));
    QCOMPARE(cell(1, 2), QStringLiteral("345678901"));

    // A nick change alone updates the cell in place.
    QVERIFY(users->locate(QStringLiteral("UIN"), 345678901));
    QVERIFY(users->setValue(QStringLiteral("Nick"), QStringLiteral("Гость_2")));
    s.engine.processTestMessage(1, QStringLiteral("ещё"));
    QTRY_COMPARE(cell(1, 1), QStringLiteral("Гость_2"));
}

void TestChatViews::onlineListPicksUpChangesWithoutMessages()
{
    Session s(m_folders.fresh());
    s.addUser(123456789, 7, QStringLiteral("Светлана"), 1);
    auto *page = s.page<OnlineListPage>(QStringLiteral("chat.online"));
    // The automatic kick empties and refills the list from its timer, with no message.
    s.engine.onlineList() << 123456789 << 999; // 999 has no Users row
    QTRY_COMPARE_WITH_TIMEOUT(page->table()->model()->rowCount(), 2, 2000);
    QCOMPARE(page->table()->model()->index(1, 2).data().toString(), QStringLiteral("999"));
    QCOMPARE(page->table()->model()->index(1, 1).data().toString(), QString());
    s.engine.onlineList().clear();
    QTRY_COMPARE_WITH_TIMEOUT(page->table()->model()->rowCount(), 0, 2000);
}

QTEST_MAIN(TestChatViews)
#include "tst_chatviews.moc"
