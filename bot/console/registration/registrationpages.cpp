#include "registrationpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "../formpage.h"
#include "../optionstore.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "../prompter.h"
#include "bot/engine/engine.h"
#include "bot/registration/registrationservice.h"
#include "bot/store/rows.h"
#include "bot/store/settingskeys.h"

namespace mervok::console {

namespace {

using Step = store::RegStepList::Step;
namespace keys = store::ini::Registration;

QString section(const store::ini::Key &key) { return QString::fromUtf8(key.section); }
QString keyName(const store::ini::Key &key) { return QString::fromUtf8(key.key); }

void warn(PageContext &context, QWidget *parent, const QString &text)
{
    if (context.prompter)
        context.prompter->warn(parent, QString(), text);
}

QPushButton *button(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

// A drop-down of one column's values by table order, bound to an index option.
QComboBox *indexChoice(FormPage &page, const QString &label, const QString &name, store::TableId table,
                       const store::Column &column, const store::ini::Key &key)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    PageContext &context = page.context();
    if (context.engine)
        for (const QVariant &v : context.engine->rows(table).list(column))
            combo->addItem(v.toString());
    if (context.options)
        combo->setCurrentIndex(context.options->option(section(key), keyName(key)).toInt());
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [&context, key](int index) {
        if (context.options && index >= 0)
            context.options->setOption(section(key), keyName(key), index);
    });
    page.row(label, combo);
    return combo;
}

QLineEdit *runtimeText(FormPage &page, QString &option, const QString &label, const QString &name)
{
    auto *line = new QLineEdit(option);
    line->setObjectName(name);
    QObject::connect(line, &QLineEdit::textChanged, line, [&option](const QString &t) { option = t; });
    page.row(label, line);
    return line;
}

class RegistrationPage : public FormPage
{
public:
    RegistrationPage(PageContext &context, registration::RegistrationService *service)
        : FormPage(context)
        , m_service(service)
    {
        group(QStringLiteral("Этапы регистрации"));
        optionCheck(section(keys::ShowRulesOnReg), keyName(keys::ShowRulesOnReg),
                    QStringLiteral("Показывать правила чата"), QStringLiteral("chShowRulesOnReg"));
        optionCheck(section(keys::UseRef), keyName(keys::UseRef), QStringLiteral("Спрашивать, кто пригласил"),
                    QStringLiteral("chUseRef"));
        optionCheck(section(keys::AntiBotProtect), keyName(keys::AntiBotProtect),
                    QStringLiteral("Задавать вопрос защиты от ботов"), QStringLiteral("chAntiBotProtect"));
        optionCheck(section(keys::StepReg), keyName(keys::StepReg), QStringLiteral("Пошаговая регистрация"),
                    QStringLiteral("chStepReg"));
        optionCheck(section(keys::AddNewUserToUINCL), keyName(keys::AddNewUserToUINCL),
                    QStringLiteral("Добавлять нового пользователя в контакт-лист"),
                    QStringLiteral("chAddNewUserToUINCL"));

        group(QStringLiteral("Правила и приглашение"));
        optionText(section(keys::RulesQuery), keyName(keys::RulesQuery), QStringLiteral("Вопрос после правил:"),
                   QStringLiteral("eRulesQuery"));
        optionText(section(keys::RulesAgree), keyName(keys::RulesAgree), QStringLiteral("Согласие с правилами:"),
                   QStringLiteral("eRulesAgree"));
        optionText(section(keys::RulesDisAgree), keyName(keys::RulesDisAgree), QStringLiteral("Отказ от правил:"),
                   QStringLiteral("eRulesDisAgree"));
        optionText(section(keys::RulesPreffix), keyName(keys::RulesPreffix), QStringLiteral("Текст после правил:"),
                   QStringLiteral("eRulesPreffix"));
        namespace ref = store::ini::Ref;
        optionText(section(ref::Message), keyName(ref::Message), QStringLiteral("Вопрос о пригласившем:"),
                   QStringLiteral("eRefMessage"));
        optionText(section(keys::RefSkip), keyName(keys::RefSkip), QStringLiteral("Ответ без приглашения:"),
                   QStringLiteral("eRefSkip"));
        optionNumber(section(ref::Points), keyName(ref::Points), QStringLiteral("Поинты пригласившему:"),
                     QStringLiteral("seRefPoints"), 0, 1000000);
        optionText(section(keys::RefPreffix), keyName(keys::RefPreffix), QStringLiteral("Текст после приглашения:"),
                   QStringLiteral("eRefPreffix"));
        optionText(section(keys::AntiBotPreffix), keyName(keys::AntiBotPreffix),
                   QStringLiteral("Текст после верного ответа:"), QStringLiteral("eAntiBotPreffix"));

        group(QStringLiteral("Ники и завершение"));
        if (engine::Engine *e = context.engine) {
            engine::ConsoleOptions &o = e->consoleOptions();
            runtimeCheck(o.refuseDuplicateNicks, QStringLiteral("Запретить использование повторяющихся ников"),
                         QStringLiteral("chRefuseDuplicateNicks"));
            runtimeCheck(o.duplicateNicksCaseSensitive, QStringLiteral("Учитывать регистр"),
                         QStringLiteral("chNickCaseSensitive"));
            runtimeText(*this, o.emptyNickReply, QStringLiteral("Пустой ник:"), QStringLiteral("eEmptyNick"));
            runtimeCheck(o.autoEnterRoom, QStringLiteral("Автовход в комнату:"), QStringLiteral("chAutoEnterRoom"));
            indexChoice(*this, QString(), QStringLiteral("cbAutoEnterRoom"), store::TableId::Rooms,
                        store::Rooms::roomName, keys::AutoEnterToRoomName);
            runtimeCheck(o.announceNewUser, QStringLiteral("Уведомлять всех о новом пользователе"),
                         QStringLiteral("chAnnounceNewUser"));
            runtimeText(*this, o.newUserTemplate, QStringLiteral("Текст уведомления:"), QStringLiteral("eNewUser"));
        }

        group(QStringLiteral("Тексты регистрации"));
        profileField(QStringLiteral("sReg"), QStringLiteral("Приглашение к регистрации:"));
        profileField(QStringLiteral("sNoNeedReg"), QStringLiteral("Уже зарегистрирован:"));
        profileField(QStringLiteral("sRegFullComplete"), QStringLiteral("Регистрация завершена:"));

        auto *steps = new QGroupBox(QStringLiteral("Пошаговая регистрация"));
        auto *layout = new QVBoxLayout(steps);
        m_list = new QTreeWidget;
        m_list->setObjectName(QStringLiteral("lvRegSteps"));
        m_list->setHeaderLabels({QStringLiteral("Заголовок"), QStringLiteral("Данные"), QStringLiteral("MAX"),
                                 QStringLiteral("Сообщение при сохранении"), QStringLiteral("Включено")});
        m_list->setRootIsDecorated(false);
        m_list->header()->setStretchLastSection(false);
        m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        layout->addWidget(m_list, 1);
        auto *buttons = new QHBoxLayout;
        QPushButton *add = button(QStringLiteral("Добавить"), QStringLiteral("bAddStep"));
        QPushButton *edit = button(QStringLiteral("Изменить"), QStringLiteral("bEditStep"));
        QPushButton *remove = button(QStringLiteral("Удалить"), QStringLiteral("bDeleteStep"));
        QPushButton *antiBot = button(QStringLiteral("Защита от ботов..."), QStringLiteral("bAntiBot"));
        for (QPushButton *b : {add, edit, remove})
            buttons->addWidget(b);
        buttons->addStretch(1);
        buttons->addWidget(antiBot);
        layout->addLayout(buttons);
        block(steps, 1);
        finish();

        connect(add, &QPushButton::clicked, this, [this] { editStep(-1); });
        connect(edit, &QPushButton::clicked, this, [this] { editStep(m_list->indexOfTopLevelItem(m_list->currentItem())); });
        connect(m_list, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem *item) { editStep(m_list->indexOfTopLevelItem(item)); });
        connect(remove, &QPushButton::clicked, this, [this] {
            const int i = m_list->indexOfTopLevelItem(m_list->currentItem());
            if (!m_service || i < 0)
                return;
            QList<Step> list = m_service->steps();
            list.removeAt(i);
            m_service->setSteps(list);
            fill();
        });
        connect(antiBot, &QPushButton::clicked, this, [this] {
            if (!m_service)
                return;
            AntiBotWindow w(this->context(), *m_service, this);
            w.exec();
        });
        fill();
    }

    void fill()
    {
        m_list->clear();
        if (!m_service)
            return;
        for (const Step &s : m_service->steps()) {
            auto *item = new QTreeWidgetItem({s.question, s.field, s.maximum > 0 ? QString::number(s.maximum) : QString(),
                                              s.savedMessage, s.enabled ? QStringLiteral("Да") : QStringLiteral("Нет")});
            m_list->addTopLevelItem(item);
        }
    }

    // index -1 adds a step at the end.
    void editStep(int index)
    {
        if (!m_service)
            return;
        QList<Step> list = m_service->steps();
        if (index >= list.size())
            return;
        QStringList columns;
        if (context().engine)
            for (const store::ColumnInfo &c : context().engine->users().rows().columns())
                columns.append(c.name);
        RegStepEditor editor(context(), index >= 0 ? &list.at(index) : nullptr, columns, this);
        if (editor.exec() != QDialog::Accepted)
            return;
        if (index < 0) {
            list.append(editor.step());
        } else {
            list[index] = editor.step();
            list.first().enabled = true; // an edit always leaves the first step on
        }
        m_service->setSteps(list);
        fill();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        fill();
        FormPage::showEvent(event);
    }

private:
    registration::RegistrationService *m_service;
    QTreeWidget *m_list = nullptr;
};

class DefaultDataPage : public FormPage
{
public:
    explicit DefaultDataPage(PageContext &context)
        : FormPage(context)
    {
        group(QStringLiteral("Данные нового пользователя"));
        optionText(section(keys::DefName), keyName(keys::DefName), QStringLiteral("Имя:"), QStringLiteral("eDefName"));
        optionText(section(keys::DefSurname), keyName(keys::DefSurname), QStringLiteral("Фамилия:"),
                   QStringLiteral("eDefSurname"));
        optionText(section(keys::DefCity), keyName(keys::DefCity), QStringLiteral("Город:"), QStringLiteral("eDefCity"));
        optionText(section(keys::DefAdditional), keyName(keys::DefAdditional), QStringLiteral("О себе:"),
                   QStringLiteral("eDefAdditional"));
        optionText(section(keys::DefSite), keyName(keys::DefSite), QStringLiteral("Сайт:"), QStringLiteral("eDefSite"));
        auto *sex = new QComboBox;
        sex->setObjectName(QStringLiteral("cbDefSex"));
        sex->addItems(registration::RegistrationService::sexChoices());
        if (context.options)
            sex->setCurrentIndex(context.options->option(section(keys::DefSex), keyName(keys::DefSex)).toInt());
        connect(sex, &QComboBox::currentIndexChanged, this, [&context](int index) {
            if (context.options && index >= 0)
                context.options->setOption(section(keys::DefSex), keyName(keys::DefSex), index);
        });
        row(QStringLiteral("Пол:"), sex);
        optionNumber(section(keys::DefAge), keyName(keys::DefAge), QStringLiteral("Возраст:"), QStringLiteral("seDefAge"),
                     0, 200);
        optionNumber(section(keys::DefLevel), keyName(keys::DefLevel), QStringLiteral("Уровень:"),
                     QStringLiteral("seDefLevel"), 0, 1000000);
        optionNumber(section(keys::DefRate), keyName(keys::DefRate), QStringLiteral("Рейтинг:"),
                     QStringLiteral("seDefRate"), -1000000, 1000000);
        optionNumber(section(keys::DefPoints), keyName(keys::DefPoints), QStringLiteral("Поинты:"),
                     QStringLiteral("seDefPoints"), 0, 1000000000);
        indexChoice(*this, QStringLiteral("Группа:"), QStringLiteral("cbDefGroup"), store::TableId::Groups,
                    store::Groups::GName, keys::DefGroup);
        finish();
    }
};

} // namespace

QList<std::pair<QString, QString>> RegStepEditor::dataChoices()
{
    return {{QStringLiteral("Имя"), QStringLiteral("username")},   {QStringLiteral("Фамилия"), QStringLiteral("usersurname")},
            {QStringLiteral("Ник"), QStringLiteral("Nick")},       {QStringLiteral("Город"), QStringLiteral("City")},
            {QStringLiteral("Пол"), QStringLiteral("Sex")},        {QStringLiteral("О себе"), QStringLiteral("Additional")},
            {customChoice(), QString()}};
}

RegStepEditor::RegStepEditor(PageContext &context, const Step *existing, const QStringList &userColumns,
                             QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("RegStepEditor"));
    setMinimumWidth(520);
    setWindowTitle(existing ? QStringLiteral("Редактирование этапа регистрации")
                            : QStringLiteral("Создание этапа регистрации"));
    auto *form = new QFormLayout;
    m_question = new QLineEdit;
    m_question->setObjectName(QStringLiteral("eQuestion"));
    form->addRow(QStringLiteral("Заголовок:"), m_question);
    m_data = new QComboBox;
    m_data->setObjectName(QStringLiteral("cbData"));
    for (const auto &[label, column] : dataChoices())
        m_data->addItem(label, column);
    m_data->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Данные:"), m_data);
    m_custom = new QComboBox;
    m_custom->setObjectName(QStringLiteral("cbCustomField"));
    m_custom->setEditable(true);
    m_custom->addItems(userColumns);
    m_custom->setCurrentIndex(-1);
    m_custom->setEnabled(false);
    form->addRow(QString(), m_custom);
    m_maximum = new QSpinBox;
    m_maximum->setObjectName(QStringLiteral("seMax"));
    m_maximum->setRange(0, 100000);
    m_maximum->setValue(100);
    form->addRow(QStringLiteral("MAX символов:"), m_maximum);
    m_saved = new QLineEdit(QStringLiteral("Данные сохранены."));
    m_saved->setObjectName(QStringLiteral("eSaved"));
    form->addRow(QStringLiteral("Сообщение при сохранении:"), m_saved);
    m_error = new QLineEdit(QStringLiteral("Данные сохранить не удалось."));
    m_error->setObjectName(QStringLiteral("eError"));
    form->addRow(QStringLiteral("Сообщение при ошибке:"), m_error);
    m_default = new QLineEdit(QStringLiteral("Не указано"));
    m_default->setObjectName(QStringLiteral("eDefault"));
    form->addRow(QStringLiteral("Значение по умолчанию:"), m_default);
    m_enabled = new QCheckBox(QStringLiteral("Включено"));
    m_enabled->setObjectName(QStringLiteral("chEnabled"));
    m_enabled->setChecked(true);
    form->addRow(QString(), m_enabled);
    connect(m_data, &QComboBox::currentIndexChanged, this,
            [this](int) { m_custom->setEnabled(m_data->currentText() == customChoice()); });

    if (existing) {
        m_question->setText(existing->question);
        int choice = -1;
        for (int i = 0; i < m_data->count(); ++i)
            if (!existing->field.isEmpty()
                && m_data->itemData(i).toString().compare(existing->field, Qt::CaseInsensitive) == 0)
                choice = i;
        if (choice < 0 && !existing->field.isEmpty()) {
            choice = m_data->count() - 1;
            m_custom->setCurrentText(existing->field);
        }
        m_data->setCurrentIndex(choice);
        m_maximum->setValue(existing->maximum);
        m_saved->setText(existing->savedMessage);
        m_error->setText(existing->errorMessage);
        m_default->setText(existing->defaultValue);
        m_enabled->setChecked(existing->enabled);
    }

    auto *buttons = new QDialogButtonBox;
    QPushButton *save = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("bSave"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("bCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { this->save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

Step RegStepEditor::step() const
{
    Step s;
    s.question = m_question->text();
    s.field = m_data->currentText() == customChoice() ? m_custom->currentText().trimmed()
                                                      : m_data->currentData().toString();
    s.maximum = m_maximum->value();
    s.savedMessage = m_saved->text();
    s.errorMessage = m_error->text();
    s.defaultValue = m_default->text();
    s.enabled = m_enabled->isChecked();
    return s;
}

QString RegStepEditor::check() const
{
    const Step s = step();
    if (s.question.isEmpty())
        return QStringLiteral("Не указан заголовок");
    if (m_data->currentIndex() < 0 || s.field.isEmpty())
        return QStringLiteral("Не выбрано поле");
    if (s.savedMessage.isEmpty())
        return QStringLiteral("Не указано сообщение при сохранении");
    if (s.errorMessage.isEmpty())
        return QStringLiteral("Не указано сообщение при ошибке");
    if (s.defaultValue.isEmpty())
        return QStringLiteral("Не указано значение по умолчанию");
    return {};
}

void RegStepEditor::save()
{
    const QString refusal = check();
    if (!refusal.isEmpty()) {
        warn(m_context, this, refusal);
        return;
    }
    accept();
}

AntiBotWindow::AntiBotWindow(PageContext &context, registration::RegistrationService &service, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_service(service)
{
    setObjectName(QStringLiteral("AntiBotWindow"));
    setWindowTitle(QStringLiteral("Защита от ботов"));
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("pcAntiBot"));

    auto *questions = new QWidget;
    auto *qLayout = new QVBoxLayout(questions);
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvQuestions"));
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    qLayout->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    QPushButton *add = button(QStringLiteral("Добавить"), QStringLiteral("bAddQuestion"));
    QPushButton *edit = button(QStringLiteral("Изменить"), QStringLiteral("bEditQuestion"));
    QPushButton *remove = button(QStringLiteral("Удалить"), QStringLiteral("bDeleteQuestion"));
    for (QPushButton *b : {add, edit, remove})
        row->addWidget(b);
    row->addStretch(1);
    qLayout->addLayout(row);
    m_box = new QGroupBox(QStringLiteral("Добавление вопроса"));
    m_box->setObjectName(QStringLiteral("gbQuestion"));
    auto *form = new QFormLayout(m_box);
    m_question = new QLineEdit;
    m_question->setObjectName(QStringLiteral("eQuestion"));
    form->addRow(QStringLiteral("Вопрос:"), m_question);
    m_answers = new QPlainTextEdit;
    m_answers->setObjectName(QStringLiteral("mAnswers"));
    m_answers->setMaximumHeight(90);
    form->addRow(QStringLiteral("Ответы:"), m_answers);
    form->addRow(QString(), new QLabel(QStringLiteral("Каждый ответ в отдельной строке")));
    m_used = new QCheckBox(QStringLiteral("Вопрос используется"));
    m_used->setObjectName(QStringLiteral("chUsed"));
    m_used->setChecked(true);
    form->addRow(QString(), m_used);
    QPushButton *save = button(QStringLiteral("Сохранить"), QStringLiteral("bSaveQuestion"));
    form->addRow(QString(), save);
    qLayout->addWidget(m_box);
    tabs->addTab(questions, QStringLiteral("Вопросы"));

    auto *settings = new QWidget;
    auto *sForm = new QFormLayout(settings);
    if (engine::Engine *e = context.engine) {
        engine::ConsoleOptions &o = e->consoleOptions();
        auto *wrong = new QLineEdit(o.antiBotWrongAnswer);
        wrong->setObjectName(QStringLiteral("eWrongAnswer"));
        connect(wrong, &QLineEdit::textChanged, this, [&o](const QString &t) { o.antiBotWrongAnswer = t; });
        sForm->addRow(QStringLiteral("Сообщение при неправильном ответе:"), wrong);
        auto *attempts = new QSpinBox;
        attempts->setObjectName(QStringLiteral("seAttempts"));
        attempts->setRange(1, 1000);
        attempts->setValue(o.antiBotAttempts);
        connect(attempts, &QSpinBox::valueChanged, this, [&o](int n) { o.antiBotAttempts = n; });
        sForm->addRow(QStringLiteral("Кол-во попыток:"), attempts);
        auto check = [&](bool &option, const QString &text, const QString &name) {
            auto *c = new QCheckBox(text);
            c->setObjectName(name);
            c->setChecked(option);
            connect(c, &QCheckBox::toggled, this, [&option](bool on) { option = on; });
            sForm->addRow(QString(), c);
        };
        sForm->addRow(new QLabel(QStringLiteral("При исчерпании попыток:")));
        check(o.antiBotBan, QStringLiteral("Банить пользователя"), QStringLiteral("chBan"));
        check(o.antiBotBlackList, QStringLiteral("Добавить в черный список"), QStringLiteral("chBlackList"));
        check(o.antiBotSendLimitText, QStringLiteral("Отправить сообщение:"), QStringLiteral("chSendLimitText"));
        auto *limit = new QLineEdit(o.antiBotLimitText);
        limit->setObjectName(QStringLiteral("eLimitText"));
        connect(limit, &QLineEdit::textChanged, this, [&o](const QString &t) { o.antiBotLimitText = t; });
        sForm->addRow(QString(), limit);
        check(o.antiBotDeleteUser, QStringLiteral("Удалить пользователя из списка"), QStringLiteral("chDeleteUser"));
    }
    tabs->addTab(settings, QStringLiteral("Настройки"));

    auto *close = button(QStringLiteral("Закрыть"), QStringLiteral("bClose"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(560, 520);

    connect(add, &QPushButton::clicked, this, [this] { addQuestion(); });
    connect(edit, &QPushButton::clicked, this, [this] { editSelected(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(save, &QPushButton::clicked, this, [this] { saveQuestion(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    fill();
}

void AntiBotWindow::fill()
{
    const auto &questions = m_service.questions().questions();
    m_list->clear();
    m_list->setHeaderLabels({QStringLiteral("Вопрос (") + QString::number(questions.size()) + u')',
                             QStringLiteral("Ответы"), QStringLiteral("Используется")});
    for (const auto &q : questions)
        m_list->addTopLevelItem(new QTreeWidgetItem(
            {q.text, registration::AntiBotQuestions::linesFromAnswers(q.answers).replace(u'\n', QStringLiteral(", ")),
             q.enabled ? QStringLiteral("Да") : QStringLiteral("Нет")}));
}

void AntiBotWindow::addQuestion()
{
    m_editing = -1;
    m_question->clear();
    m_answers->clear();
    m_used->setChecked(true);
    m_box->setTitle(QStringLiteral("Добавление вопроса"));
}

void AntiBotWindow::editSelected()
{
    const int i = m_list->indexOfTopLevelItem(m_list->currentItem());
    const auto &questions = m_service.questions().questions();
    if (i < 0 || i >= questions.size())
        return;
    m_editing = i;
    m_question->setText(questions.at(i).text);
    m_answers->setPlainText(registration::AntiBotQuestions::linesFromAnswers(questions.at(i).answers));
    m_used->setChecked(questions.at(i).enabled);
    m_box->setTitle(QStringLiteral("Редактирование вопроса"));
}

void AntiBotWindow::deleteSelected()
{
    const int i = m_list->indexOfTopLevelItem(m_list->currentItem());
    QList<registration::AntiBotQuestions::Question> questions = m_service.questions().questions();
    if (i < 0 || i >= questions.size())
        return;
    questions.removeAt(i);
    m_service.questions().setQuestions(questions);
    if (m_editing == i)
        m_editing = -1;
    else if (m_editing > i)
        --m_editing;
    fill();
}

bool AntiBotWindow::saveQuestion()
{
    if (m_question->text().isEmpty()) {
        warn(m_context, this, QStringLiteral("Не заполнено поле с вопросом"));
        return false;
    }
    if (m_answers->toPlainText().isEmpty()) {
        warn(m_context, this, QStringLiteral("Не заполнено поле с ответами"));
        return false;
    }
    using registration::AntiBotQuestions;
    const AntiBotQuestions::Question q{AntiBotQuestions::cleanQuestion(m_question->text()),
                                       AntiBotQuestions::answersFromLines(m_answers->toPlainText()), m_used->isChecked()};
    QList<AntiBotQuestions::Question> questions = m_service.questions().questions();
    if (m_editing >= 0 && m_editing < questions.size())
        questions[m_editing] = q;
    else
        questions.append(q);
    m_service.questions().setQuestions(questions);
    fill();
    QString error;
    if (!m_service.saveQuestions(&error)) {
        warn(m_context, this, QStringLiteral("Не удалось записать файл ") + m_service.questionsPath());
        return false;
    }
    return true;
}

void AntiBotWindow::done(int result)
{
    if (m_service.questions().allDisabled()) {
        warn(m_context, this, QStringLiteral("Отключены все вопросы, отметьте хотя бы один галочкой!"));
        return;
    }
    QDialog::done(result);
}

void registerRegistrationPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("settings.registration"), QStringLiteral("Настройки"), QStringLiteral("Регистрация"),
               [](PageContext &c) -> QWidget * {
                   auto *service = c.engine ? c.engine->service<registration::RegistrationService>() : nullptr;
                   return new RegistrationPage(c, service);
               }});
    pages.add({QStringLiteral("settings.defaultdata"), QStringLiteral("Настройки"), QStringLiteral("Данные по умолчанию"),
               [](PageContext &c) -> QWidget * { return new DefaultDataPage(c); }});
}

} // namespace mervok::console
