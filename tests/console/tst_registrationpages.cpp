// The registration pages on a running engine, offscreen: the step editor's refusals and data
// choices, the step list, the default data reaching a new user, and the anti-bot questions window.

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "bot/console/engineview.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/prompter.h"
#include "bot/console/registration/antibotwindow.h"
#include "bot/console/registration/registrationpages.h"
#include "bot/console/registration/regstepeditor.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/table.h"
#include "bot/app/wiring.h"
#include "bot/engine/configfile.h"
#include "bot/registration/registrationservice.h"
#include "bot/store/textfile.h"

using namespace mervok;
using console::AntiBotWindow;
using console::RegStepEditor;
using Step = store::RegStepList::Step;

Q_DECLARE_METATYPE(Step)

namespace {

class RecordingPrompter : public console::Prompter
{
public:
    void inform(QWidget *, const QString &text) override { told.append(text); }
    void warn(QWidget *, const QString &, const QString &text) override { told.append(text); }
    bool ask(QWidget *, const QString &, const QString &) override { return true; }
    QStringList told;
};

struct Bot
{
    QTemporaryDir dir;
    engine::Engine engine{dir.path()};
    app::Features features = app::wireFeatures(engine);
    console::EngineView view{engine, features.console()};
    console::PageContext context;
    RecordingPrompter prompter;
    bool started = false;

    Bot()
    {
        started = engine.start();
        view.attach(context);
        context.prompter = &prompter;
    }
    ~Bot() { engine.shutdown(); }
    registration::RegistrationService &service() { return *features.registration; }
    QWidget *page(const QString &id)
    {
        console::PageRegistry pages;
        console::registerRegistrationPages(pages);
        return pages.find(id)->create(context);
    }
};

template <class T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning() << "no child" << name;
    return c;
}

} // namespace

class TestRegistrationPages : public QObject
{
    Q_OBJECT
private slots:
    void stepEditorRefusals_data();
    void stepEditorRefusals();
    void stepEditorLoadsAStep();
    void stepListEditsKeepTheFirstStepOn();
    void defaultDataReachesANewUser();
    void antiBotQuestions();
};

void TestRegistrationPages::stepEditorRefusals_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no question") << "" << 0 << ""
                                 << "s"
                                 << "e"
                                 << "d"
                                 << "Не указан заголовок";
    QTest::newRow("no field") << "В?" << -1 << ""
                              << "s"
                              << "e"
                              << "d"
                              << "Не выбрано поле";
    QTest::newRow("own choice, no column") << "В?" << 6 << ""
                                           << "s"
                                           << "e"
                                           << "d"
                                           << "Не выбрано поле";
    QTest::newRow("no saved message") << "В?" << 0 << ""
                                      << ""
                                      << "e"
                                      << "d"
                                      << "Не указано сообщение при сохранении";
    QTest::newRow("no error message") << "В?" << 0 << ""
                                      << "s"
                                      << ""
                                      << "d"
                                      << "Не указано сообщение при ошибке";
    QTest::newRow("no default") << "В?" << 0 << ""
                                << "s"
                                << "e"
                                << ""
                                << "Не указано значение по умолчанию";
    QTest::newRow("complete") << "В?" << 3 << ""
                              << "s"
                              << "e"
                              << "d"
                              << "";
    QTest::newRow("own choice") << "В?" << 6 << "age"
                                << "s"
                                << "e"
                                << "d"
                                << "";
}

void TestRegistrationPages::stepEditorRefusals()
{
    QFETCH(QString, question);
    QFETCH(int, choice);
    QFETCH(QString, custom);
    QFETCH(QString, saved);
    QFETCH(QString, error);
    QFETCH(QString, fallback);
    QFETCH(QString, refusal);
    Bot bot;
    QVERIFY(bot.started);
    RegStepEditor editor(bot.context, nullptr, {"age", "City"});
    QCOMPARE(editor.windowTitle(), QString("Создание этапа регистрации"));
    // The suggestions of a new step.
    QCOMPARE(child<QSpinBox>(&editor, "seMax")->value(), 100);
    QCOMPARE(child<QLineEdit>(&editor, "eSaved")->text(), QString("Данные сохранены."));
    QCOMPARE(child<QLineEdit>(&editor, "eError")->text(), QString("Данные сохранить не удалось."));
    QCOMPARE(child<QLineEdit>(&editor, "eDefault")->text(), QString("Не указано"));

    child<QLineEdit>(&editor, "eQuestion")->setText(question);
    child<QComboBox>(&editor, "cbData")->setCurrentIndex(choice);
    child<QComboBox>(&editor, "cbCustomField")->setCurrentText(custom);
    child<QLineEdit>(&editor, "eSaved")->setText(saved);
    child<QLineEdit>(&editor, "eError")->setText(error);
    child<QLineEdit>(&editor, "eDefault")->setText(fallback);
    child<QPushButton>(&editor, "bSave")->click();
    if (refusal.isEmpty()) {
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.step().field, choice == 6 ? custom : QString("City"));
        QVERIFY(bot.prompter.told.isEmpty());
    } else {
        QCOMPARE(bot.prompter.told, QStringList{refusal});
        QVERIFY(editor.result() != QDialog::Accepted);
    }
}

void TestRegistrationPages::stepEditorLoadsAStep()
{
    Bot bot;
    const Step builtIn = store::RegStepList::builtInSteps().at(2); // field "city"
    RegStepEditor editor(bot.context, &builtIn, {});
    QCOMPARE(editor.windowTitle(), QString("Редактирование этапа регистрации"));
    QCOMPARE(child<QComboBox>(&editor, "cbData")->currentText(), QString("Город"));
    Step expected = builtIn;
    expected.field = "City";
    QCOMPARE(editor.step(), expected);

    const Step own{"Возраст?", "age", 3, "s", "e", "18", false};
    RegStepEditor ownEditor(bot.context, &own, {"age"});
    QCOMPARE(child<QComboBox>(&ownEditor, "cbData")->currentText(), QString("Свой выбор"));
    QCOMPARE(ownEditor.step(), own);
}

void TestRegistrationPages::stepListEditsKeepTheFirstStepOn()
{
    Bot bot;
    QList<Step> steps = store::RegStepList::builtInSteps();
    steps[0].enabled = false;
    bot.service().setSteps(steps);
    std::unique_ptr<QWidget> page(bot.page("settings.registration"));
    auto *list = child<QTreeWidget>(page.get(), "lvRegSteps");
    QCOMPARE(list->topLevelItemCount(), 3);

    // Editing the last step (through the editor the page opens) leaves the first one on.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        child<QLineEdit>(editor, "eQuestion")->setText("Ваш город?");
        child<QPushButton>(editor, "bSave")->click();
    });
    list->setCurrentItem(list->topLevelItem(2));
    child<QPushButton>(page.get(), "bEditStep")->click();
    QCOMPARE(bot.service().steps().at(2).question, QString("Ваш город?"));
    QVERIFY(bot.service().steps().at(0).enabled);

    list->setCurrentItem(list->topLevelItem(1));
    child<QPushButton>(page.get(), "bDeleteStep")->click();
    QCOMPARE(bot.service().steps().size(), 2);
    QCOMPARE(list->topLevelItemCount(), 2);

    // The unstored options of the page are the engine's.
    auto *duplicates = child<QCheckBox>(page.get(), "chRefuseDuplicateNicks");
    QVERIFY(!duplicates->isChecked());
    QVERIFY(child<QCheckBox>(page.get(), "chAutoEnterRoom")->isChecked());
    QVERIFY(child<QCheckBox>(page.get(), "chAnnounceNewUser")->isChecked());
    duplicates->setChecked(true);
    QVERIFY(bot.engine.consoleOptions().refuseDuplicateNicks);

    // Two steps differ from the built-in list, so the file is written at shutdown.
    bot.engine.shutdown();
    QCOMPARE(store::readTextLines(bot.dir.filePath("Resources/RegSteps.dat")).size(), 2);
}

void TestRegistrationPages::defaultDataReachesANewUser()
{
    Bot bot;
    QVERIFY(bot.engine.database().table("Groups")->append({{"GName", "Новички"}}));
    std::unique_ptr<QWidget> page(bot.page("settings.defaultdata"));
    auto *city = child<QLineEdit>(page.get(), "eDefCity");
    city->setText("Тверь");
    emit city->textEdited(city->text()); // as typed: the binding follows edits, not set texts
    child<QComboBox>(page.get(), "cbDefSex")->setCurrentIndex(1);
    child<QSpinBox>(page.get(), "seDefPoints")->setValue(75);
    child<QComboBox>(page.get(), "cbDefGroup")->setCurrentText("Новички");
    const store::SettingsIni &ini = bot.engine.configFile().settings();
    QCOMPARE(ini.value(store::ini::Registration::DefCity), QString("Тверь"));

    bot.service().registerUser(9001, "Петя");
    const store::Row row = bot.engine.users().row(9001);
    QCOMPARE(row.text(store::Users::City), QString("Тверь"));
    QCOMPARE(row.text(store::Users::Sex), QString("Женский"));
    QCOMPARE(row.integer(store::Users::points), 75);
    QCOMPARE(row.text(store::Users::Group), QString("Новички"));
}

void TestRegistrationPages::antiBotQuestions()
{
    Bot bot;
    AntiBotWindow w(bot.context, bot.service());
    QTreeWidget *list = w.list();
    QCOMPARE(list->headerItem()->text(0), QString("Вопрос (1)"));
    QCOMPARE(child<QLineEdit>(&w, "eWrongAnswer")->text(), QString("Ответ неверный."));
    QCOMPARE(child<QSpinBox>(&w, "seAttempts")->value(), 5);
    QVERIFY(child<QCheckBox>(&w, "chBlackList")->isChecked());
    QVERIFY(!child<QCheckBox>(&w, "chBan")->isChecked());

    child<QPushButton>(&w, "bAddQuestion")->click();
    QCOMPARE(child<QGroupBox>(&w, "gbQuestion")->title(), QString("Добавление вопроса"));
    QVERIFY(!w.saveQuestion());
    child<QLineEdit>(&w, "eQuestion")->setText("3+3=?");
    QVERIFY(!w.saveQuestion());
    QCOMPARE(bot.prompter.told, (QStringList{"Не заполнено поле с вопросом", "Не заполнено поле с ответами"}));
    child<QPlainTextEdit>(&w, "mAnswers")->setPlainText("шесть\n6\n");
    QVERIFY(w.saveQuestion());
    QCOMPARE(list->headerItem()->text(0), QString("Вопрос (2)"));
    QCOMPARE(store::readTextLines(bot.service().questionsPath()),
             (QStringList{"Сколько будет 2+2?=4¦1", "3+3?=шесть<br>6<br>¦1"}));

    // Editing: the answers come back one per line; switching both off keeps the window open.
    list->setCurrentItem(list->topLevelItem(0));
    w.editSelected();
    QCOMPARE(child<QGroupBox>(&w, "gbQuestion")->title(), QString("Редактирование вопроса"));
    QCOMPARE(child<QLineEdit>(&w, "eQuestion")->text(), QString("Сколько будет 2+2?"));
    child<QCheckBox>(&w, "chUsed")->setChecked(false);
    QVERIFY(w.saveQuestion());
    list->setCurrentItem(list->topLevelItem(1));
    w.deleteSelected();
    QCOMPARE(bot.service().questions().size(), 1);
    w.show();
    bot.prompter.told.clear();
    child<QPushButton>(&w, "bClose")->click();
    QVERIFY(w.isVisible());
    QCOMPARE(bot.prompter.told, QStringList{"Отключены все вопросы, отметьте хотя бы один галочкой!"});
}

QTEST_MAIN(TestRegistrationPages)
#include "tst_registrationpages.moc"
