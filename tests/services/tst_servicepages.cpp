// The console pages of auto-replies, call forwarding and site parsing, driven offscreen in the
// real window on a real data folder; the parse check fetches from a loopback HTTP server.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "bot/app/wiring.h"
#include "bot/console/services/autoreplyeditor.h"
#include "bot/console/services/autoreplypage.h"
#include "bot/console/services/callforwardpage.h"
#include "bot/console/services/parseeditor.h"
#include "bot/console/services/parselistpage.h"
#include "bot/console/services/parsesettingspage.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/services/autoreplyservice.h"
#include "bot/services/siteparseservice.h"
#include "bot/store/textfile.h"
#include "support/http/loopbackhttpserver.h"
#include "support/windowfixture.h"

using namespace mervok;
using namespace mervok::console;
using engine::AutoReply;

namespace {

struct Session : WindowParts
{
    explicit Session(const QString &dir)
        : engine(dir, std::make_unique<engine::FakeClock>()), features(app::wireFeatures(engine)),
          view(engine, features.console())
    {
        started = engine.start();
        build(view);
        show();
    }
    ~Session()
    {
        window.reset();
        engine.shutdown();
    }
    services::AutoReplyService &replies() { return *features.services.autoReplies; }
    services::SiteParseService &parse() { return *features.services.siteParse; }

    engine::Engine engine;
    app::Features features;
    EngineView view;
    bool started = false;
};

// Runs check on the next modal dialog of type T once it is on screen.
template <class T> void onNextDialog(std::function<void(T *)> check, bool *seen)
{
    QTimer::singleShot(0, [=] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            *seen = true;
            check(dialog);
        }
    });
}

void select(QTreeWidget *list, int row)
{
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
}

} // namespace

class TestServicePages : public QObject
{
    Q_OBJECT

private slots:
    void autoReplyPageEditsTheList();
    void autoReplyEditorRules();
    void callForwardingSavesInTheChosenMode();
    void parseListEditorAndCheck();
    void parseSettingsReachTheService();
};

void TestServicePages::autoReplyPageEditsTheList()
{
    QTemporaryDir dir;
    Session s(dir.path());
    QVERIFY(s.started);
    auto *page = s.page<AutoReplyPage>("services.autoreply");
    QVERIFY(page);
    QCOMPARE(page->list()->topLevelItemCount(), 4); // the examples of a first start
    s.replies().autoReplies() = {
        {"a", "1", true, 111}, {"!скрипт", "script Scripts/x.chatscript", false, 110}, {"c", "3", true, 111}};
    emit s.replies().autoRepliesChanged();
    QCOMPARE(page->list()->topLevelItemCount(), 3);

    // Editing a script entry shows the file; confirming unchanged keeps the same answer.
    select(page->list(), 1);
    bool seen = false;
    QString caption, button, file;
    bool scriptChosen = false, inChatOnly = false, enabled = true;
    onNextDialog<AutoReplyEditor>(
        [&](AutoReplyEditor *e) {
            caption = e->windowTitle();
            button = e->defaultButton()->text();
            file = e->fileField()->text();
            scriptChosen = e->scriptChoice()->isChecked();
            inChatOnly = e->inChatOnlyCheck()->isChecked();
            enabled = e->enabledCheck()->isChecked();
            e->defaultButton()->click();
        },
        &seen);
    page->editSelected();
    QVERIFY(seen);
    QCOMPARE(caption, QString("Редактирование команды"));
    QCOMPARE(button, QString("Изменить"));
    QVERIFY(scriptChosen && inChatOnly && !enabled);
    QCOMPARE(file, QString("Scripts/x.chatscript"));
    QCOMPARE(s.replies().autoReplies().at(1), (AutoReply{"!скрипт", "script Scripts/x.chatscript", false, 110}));

    // The picture buttons set the audience; the check box the enabled state.
    select(page->list(), 0);
    page->findChild<QAction *>("actInChatOnly")->trigger();
    QCOMPARE(s.replies().autoReplies().at(0).audience, 110);
    page->findChild<QAction *>("actEverybody")->trigger();
    QCOMPARE(s.replies().autoReplies().at(0).audience, 111);
    page->list()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    QVERIFY(!s.replies().autoReplies().at(2).enabled);

    // Deleting selects the row before.
    select(page->list(), 2);
    page->removeSelected();
    QCOMPARE(s.replies().autoReplies().size(), 2);
    QCOMPARE(page->list()->currentItem(), page->list()->topLevelItem(1));

    // "Очистить" asks first.
    s.prompter.answer = false;
    page->clearAll();
    QCOMPARE(s.replies().autoReplies().size(), 2);
    s.prompter.answer = true;
    page->clearAll();
    QVERIFY(s.replies().autoReplies().isEmpty());
    QCOMPARE(s.prompter.asked.last(), QString("Вы действительно хотите удалить все команды?"));
    QCOMPARE(s.prompter.askedTitles.last(), QString("Предупреждение"));
}

void TestServicePages::autoReplyEditorRules()
{
    QTemporaryDir dir;
    Session s(dir.path());
    s.replies().clearAutoReplies();
    AutoReplyEditor editor(s.replies(), &s.prompter);
    editor.ARMode = "ADD";
    editor.show();
    QCOMPARE(editor.windowTitle(), QString("Добавление команды"));
    QCOMPARE(editor.defaultButton()->text(), QString("Добавить"));
    QVERIFY(editor.answerChoice()->isChecked() && editor.answerField()->isEnabled() &&
            !editor.fileField()->isEnabled());
    QVERIFY(!editor.confirm());
    QCOMPARE(s.prompter.shown.last(), QString("Не заполнены поля с текстом"));

    editor.commandField()->setText("!привет");
    editor.answerField()->setText("Привет!");
    editor.inChatOnlyCheck()->setChecked(false);
    QVERIFY(editor.confirm());
    editor.show(); // the switches keep what they hold
    QVERIFY(!editor.inChatOnlyCheck()->isChecked());
    editor.commandField()->setText("!гость");
    editor.scriptChoice()->setChecked(true);
    QVERIFY(!editor.answerField()->isEnabled() && editor.fileField()->isEnabled());
    editor.fileField()->setText("Scripts/guest.chatscript");
    QVERIFY(editor.confirm());
    editor.show();
    editor.commandField()->setText("a|b");
    QVERIFY(!editor.confirm()); // "|" would split the file's fields
    QCOMPARE(s.replies().autoReplies(), (QList<AutoReply>{{"!привет", "Привет!", true, 111},
                                                          {"!гость", "script Scripts/guest.chatscript", true, 111}}));
    // "Изменить скрипт" starts the editor with the script, when both exist; the bot does not wait.
    const QString record = dir.filePath("editor-args.txt");
    const QString fakeEditor = dir.filePath("fake-quillon");
    QVERIFY(mervok::store::writeTextFileAtomic(fakeEditor, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n"));
    QVERIFY(QFile::setPermissions(fakeEditor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    s.replies().setScriptEditorPath(fakeEditor);
    editor.fileField()->setText("Scripts/нет.chatscript");
    editor.findChild<QToolButton *>("btnEditScript")->click();
    QVERIFY(!s.replies().openInScriptEditor("Scripts/нет.chatscript"));
    QVERIFY(mervok::store::writeTextFileAtomic(dir.filePath("Scripts/guest book.chatscript"), "Reply(x)"));
    editor.fileField()->setText("Scripts/guest book.chatscript");
    editor.findChild<QToolButton *>("btnEditScript")->click();
    QTRY_VERIFY(QFileInfo(record).size() > 0);
    QCOMPARE(
        mervok::store::readTextLines(record),
        (QStringList{"--data-dir", s.engine.dataDir(), QDir(dir.path()).filePath("Scripts/guest book.chatscript")}));
    s.replies().setScriptEditorPath({});
    QVERIFY(s.replies().scriptEditorPath().endsWith("/quillon"));
}

void TestServicePages::callForwardingSavesInTheChosenMode()
{
    QTemporaryDir dir;
    Session s(dir.path());
    auto *page = s.page<CallForwardPage>("services.callforward");
    QVERIFY(page);
    page->codeField()->setText("позвать");
    page->uinField()->setValue(5002);
    page->save();
    QCOMPARE(page->codeField()->text(), QString());
    QCOMPARE(page->uinField()->value(), 1);
    page->save(); // an empty code word is stored as it is
    QCOMPARE(s.replies().callList(), (QList<engine::CallEntry>{{"позвать", 5002, true}, {"", 1, true}}));

    select(page->list(), 0);
    page->editSelected();
    QCOMPARE(page->codeField()->text(), QString("позвать"));
    QCOMPARE(page->uinField()->value(), 5002);
    page->enabledCheck()->setChecked(false);
    page->save();
    QCOMPARE(s.replies().callList().at(0), (engine::CallEntry{"позвать", 5002, false}));
    QCOMPARE(s.replies().callList().size(), 2);
    select(page->list(), 1);
    page->removeSelected();
    QCOMPARE(s.replies().callList().size(), 1);
    page->findChild<QCheckBox *>("chUseCalls")->setChecked(false);
    QVERIFY(!s.engine.consoleOptions().useCalls);
}

void TestServicePages::parseListEditorAndCheck()
{
    tests::LoopbackHttpServer server;
    QVERIFY(server.listen());
    tests::LoopbackHttpServer::Response r;
    r.body = "<p>курс <b>92,5</b></p>";
    server.setResponse("/rates/usd", r);
    QTemporaryDir dir;
    Session s(dir.path());
    auto *page = s.page<ParseListPage>("services.parsesites");
    QVERIFY(page);

    ParseEditor *editor = page->editor();
    editor->editRow(-1);
    QCOMPARE(editor->sizeChoice()->currentText(), QString("Небольшой (20-200 символов)"));
    editor->wordField()->setText("!курс");
    editor->addressField()->setText(server.url("/rates/{message}"));
    editor->startField()->setText("<b>");
    editor->endField()->setText("</b>");
    editor->sizeChoice()->setCurrentIndex(3);
    editor->openCheck()->setChecked(false);
    QVERIFY(editor->save());
    // After adding, the inputs are empty again with the first choices.
    QVERIFY(editor->wordField()->text().isEmpty() && editor->addressField()->text().isEmpty());
    QCOMPARE(editor->sizeChoice()->currentText(), QString("Небольшой (20-200 символов)"));
    QVERIFY(editor->openCheck()->isChecked());
    editor->wordField()->setText("a=b");
    QVERIFY(!editor->save()); // the file's command word ends at "="
    QCOMPARE(s.parse().commands().size(), 1);
    QCOMPARE(s.parse().commands().at(0).size, QString("Огромный (более 500 символов)"));
    QCOMPARE(s.parse().commands().at(0).prefix, QString("-"));

    QCOMPARE(page->list()->topLevelItemCount(), 1);
    select(page->list(), 0);
    QVERIFY(!s.parse().commands().at(0).open);
    page->findChild<QPushButton *>("btnParseOn")->click();
    QVERIFY(s.parse().commands().at(0).open);
    select(page->list(), 0);
    page->parameterField()->setText("usd");
    page->findChild<QPushButton *>("btnParseCheck")->click();
    QCOMPARE(page->resultView()->toPlainText(), QString("92,5"));
    page->parameterField()->clear();
    page->check();
    QCOMPARE(page->resultView()->toPlainText(), QString("Пустой параметр"));
    select(page->list(), 0);
    page->findChild<QPushButton *>("btnParseOff")->click();
    QVERIFY(!s.parse().commands().at(0).open);
}

void TestServicePages::parseSettingsReachTheService()
{
    QTemporaryDir dir;
    Session s(dir.path());
    auto *page = s.page<ParseSettingsPage>("services.parsesettings");
    QVERIFY(page);
    page->findChild<QRadioButton *>("rbParseAlternative")->setChecked(true);
    page->findChild<QCheckBox *>("chUseCache")->setChecked(true);
    page->findChild<QSpinBox *>("seCacheTime")->setValue(5);
    page->findChild<QCheckBox *>("chDelSymbolsOnParse")->setChecked(true);
    page->findChild<QPlainTextEdit *>("mDelSymbolsOnParse")->setPlainText("&nbsp;\n<p>");
    auto *table = page->findChild<QTableWidget *>("sgReplaceParseParams");
    table->item(0, 0)->setText("Питер");
    table->item(0, 1)->setText("Санкт-Петербург");
    QCOMPARE(table->rowCount(), 2); // a free row follows the filled one
    const services::ParseOptions &o = s.parse().options();
    QVERIFY(o.method == services::ParseOptions::Method::Alternative && o.useCache && o.deleteTexts);
    QCOMPARE(o.cacheMinutes, 5);
    QCOMPARE(o.textsToDelete, (QStringList{"&nbsp;", "<p>"}));
    QCOMPARE(o.parameterReplacements, (QList<services::TextPair>{{"Питер", "Санкт-Петербург"}}));
}

QTEST_MAIN(TestServicePages)
#include "tst_servicepages.moc"
