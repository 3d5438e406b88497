// The console pages of the economy and the quiz, driven offscreen in the real window on a real
// data folder.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "bot/app/wiring.h"
#include "bot/console/economy/paidservicespage.h"
#include "bot/console/economy/quizquestionspage.h"
#include "bot/console/economy/quizsettingspage.h"
#include "bot/console/economy/shopitemeditor.h"
#include "bot/console/economy/shopspage.h"
#include "bot/console/economy/birthdayspage.h"
#include "bot/console/economy/weddingspage.h"
#include "bot/economy/birthdays.h"
#include "bot/economy/paidservices.h"
#include "bot/economy/shopservice.h"
#include "bot/economy/weddings.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/quiz/quizservice.h"
#include "bot/store/textfile.h"
#include "support/windowfixture.h"

using namespace mervok;
using namespace mervok::console;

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
    engine::Engine engine;
    app::Features features;
    EngineView view;
    bool started = false;
};

// Answers the next modal item editor once it is on screen.
void onNextEditor(std::function<void(ShopItemEditor *)> answer)
{
    QTimer::singleShot(0, [=] {
        if (auto *editor = qobject_cast<ShopItemEditor *>(QApplication::activeModalWidget()))
            answer(editor);
    });
}

} // namespace

class TestEconomyPages : public QObject
{
    Q_OBJECT
private slots:
    void servicesPageEditsEntriesAndPrices();
    void shopsPageAndCatalogueEditor();
    void quizPagesDriveTheQuiz();
    void weddingAndBirthdayPagesSetOptions();
};

void TestEconomyPages::servicesPageEditsEntriesAndPrices()
{
    QTemporaryDir dir;
    Session s(dir.path());
    QVERIFY(s.started);
    auto *page = s.page<PaidServicesPage>("services.paid");
    QVERIFY(page);
    QCOMPARE(page->list()->topLevelItemCount(), 7);
    page->list()->setCurrentItem(page->list()->topLevelItem(1));
    QCOMPARE(page->descriptionField()->text(), QString("Повышение рейтинга"));
    page->descriptionField()->setText("Рейтинг +50");
    page->priceField()->setValue(45);
    page->findChild<QPushButton *>("btnServiceApply")->click();
    QCOMPARE(s.features.economy.services->entries().at(1).description, QString("Рейтинг +50"));
    QCOMPARE(s.engine.profileInt(store::Shop::rateup), 45);
    QCOMPARE(page->list()->topLevelItem(1)->text(1), QString("45"));
    page->findChild<QPushButton *>("btnServiceOff")->click();
    QVERIFY(!s.features.economy.services->entries().at(1).on);
    page->findChild<QSpinBox *>("eCreateRoomPrice")->setValue(75);
    QCOMPARE(s.engine.profileInt(store::Shop::createroom), 75);
    page->findChild<QCheckBox *>("chAVServices")->setChecked(false);
    QVERIFY(!s.features.economy.services->enabled());
}

void TestEconomyPages::shopsPageAndCatalogueEditor()
{
    QTemporaryDir dir;
    Session s(dir.path());
    QVERIFY(s.started);
    auto *page = s.page<ShopsPage>("services.shops");
    QVERIFY(page);
    page->shopNameField()->setText("Лавка");
    page->addShop();
    QCOMPARE(s.prompter.shown.value(0), QString("Не заполнены все поля!"));
    page->shopNameField()->setText("../Лавка");
    page->shopCommandField()->setText("!лавка");
    page->addShop();
    QVERIFY(s.prompter.shown.value(1).startsWith("Название магазина не может содержать"));
    QVERIFY(s.features.economy.shops->shops().isEmpty());
    page->shopNameField()->setText("Лавка");
    page->shopCommandField()->setText("!лавка");
    page->addShop();
    QCOMPARE(store::readTextLines(dir.filePath("Resources/Shops.txt")), QStringList{"Лавка=1|!лавка"});
    // Seen for the first time: an empty catalogue.
    QVERIFY(QFileInfo::exists(dir.filePath("Services/Shops/Лавка.txt")));

    QString refusal;
    onNextEditor([&](ShopItemEditor *e) {
        e->saveButton()->click(); // no name
        refusal = s.prompter.shown.last();
        e->nameField()->setText("Зелье");
        e->priceField()->setText("25");
        QVERIFY(!e->actionChoice()->isEnabled());
        e->typeChoice()->setCurrentIndex(4);
        QVERIFY(e->actionChoice()->isEnabled());
        e->actionChoice()->setCurrentIndex(1);
        e->amountField()->setValue(3);
        e->saveButton()->click();
    });
    page->addItem();
    QCOMPARE(refusal, QString("Вы не ввели название предмета"));
    QCOMPARE(page->itemList()->topLevelItemCount(), 1);
    onNextEditor([&](ShopItemEditor *e) {
        e->nameField()->setText("Пинок");
        e->priceField()->setText("");
        e->saveButton()->click();
        refusal = s.prompter.shown.last();
        e->priceField()->setText("100");
        e->typeChoice()->setCurrentIndex(1);
        e->saveButton()->click();
    });
    page->addItem();
    QCOMPARE(refusal, QString("Вы не ввели стоимость предмета"));
    page->itemList()->setCurrentItem(page->itemList()->topLevelItem(1));
    page->moveItem(-1);
    QVERIFY(page->saveCatalogue());
    QCOMPARE(store::readTextLines(dir.filePath("Services/Shops/Лавка.txt")),
             QStringList({"Пинок=1|100|1|KICK|Rate=1", "Зелье=1|25|1|CHANGEPROFILE|Level=3"}));
    // Closing the shop writes the list at once.
    page->toggleShop();
    QCOMPARE(store::readTextLines(dir.filePath("Resources/Shops.txt")), QStringList{"Лавка=0|!лавка"});
    QCOMPARE(page->shopList()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    page->shopList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QVERIFY(s.features.economy.shops->shops().at(0).open);
}

void TestEconomyPages::quizPagesDriveTheQuiz()
{
    QTemporaryDir dir;
    Session s(dir.path());
    QVERIFY(s.started);
    quiz::QuizService &quiz = *s.features.quiz;
    auto *questions = s.page<QuizQuestionsPage>("services.quizquestions");
    QVERIFY(questions);
    questions->editor()->setPlainText("Столица Китая?//Пекин=5\nСтолица России?//Москва\n");
    QVERIFY(questions->save());
    QCOMPARE(store::readTextLines(dir.filePath("Resources/Quiz.txt")),
             QStringList({"Столица Китая?//Пекин=5", "Столица России?//Москва"}));
    auto *settings = s.page<QuizSettingsPage>("services.quiz");
    QVERIFY(settings);
    settings->findChild<QCheckBox *>("chVikActive")->setChecked(true);
    QVERIFY(quiz.options().active);
    QCOMPARE(settings->questionView()->toPlainText(), QString("Столица Китая?"));
    QCOMPARE(settings->answerView()->text(), QString("Пекин"));
    QCOMPARE(settings->findChild<QLineEdit *>("eVikQPoints")->text(), QString("5"));
    settings->findChild<QPushButton *>("btnVikNext")->click();
    QCOMPARE(settings->answerView()->text(), QString("Москва"));
    questions->askLine(0);
    QCOMPARE(quiz.current().answer, QString("Пекин"));
    settings->findChild<QRadioButton *>("rbVikHints")->setChecked(true);
    QCOMPARE(quiz.options().form, quiz::QuestionForm::Hints);
    settings->findChild<QSpinBox *>("seVikTimeOut")->setValue(0);
    QCOMPARE(quiz.options().timeOutSeconds, 0);
    // The options go into Settings.ini with the next save.
    s.engine.saveAll();
    const QStringList ini = store::readTextLines(dir.filePath("Settings.ini"));
    QVERIFY(ini.contains("ShowHints=1") && ini.contains("TimeOut=0") && ini.contains("Active=1"));
}

void TestEconomyPages::weddingAndBirthdayPagesSetOptions()
{
    QTemporaryDir dir;
    Session s(dir.path());
    QVERIFY(s.started);
    auto *weddings = s.page<WeddingsPage>("services.weddings");
    QVERIFY(weddings);
    weddings->findChild<QCheckBox *>("chWeddingConsent")->setChecked(false);
    weddings->findChild<QSpinBox *>("seWeddingPrice")->setValue(10);
    weddings->findChild<QLineEdit *>("eWeddingEnd")->setText("Свадьба!");
    const economy::WeddingOptions &w = s.features.economy.weddings->options();
    QVERIFY(!w.askConsent);
    QCOMPARE(w.price, 10);
    QCOMPARE(w.announcement, QString("Свадьба!"));
    auto *birthdays = s.page<BirthdaysPage>("services.birthdays");
    QVERIFY(birthdays);
    birthdays->findChild<QRadioButton *>("rbBirthdayAtStart")->setChecked(true);
    birthdays->findChild<QCheckBox *>("chAVBirthdays")->setChecked(false);
    const economy::BirthdayOptions &b = s.features.economy.birthdays->options();
    QVERIFY(!b.checkOnEnter);
    QVERIFY(!b.enabled);
    QVERIFY(!s.engine.hooks().birthdayServiceOn());
}

QTEST_MAIN(TestEconomyPages)
#include "tst_economypages.moc"
