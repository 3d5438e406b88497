#include "antibotwindow.h"

#include <QCheckBox>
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

#include "../pagecontext.h"
#include "../prompter.h"
#include "bot/engine/engine.h"
#include "bot/registration/registrationservice.h"

namespace mervok::console {

namespace {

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

} // namespace

AntiBotWindow::AntiBotWindow(PageContext &context, registration::RegistrationService &service, QWidget *parent)
    : QDialog(parent), m_context(context), m_service(service)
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
                                       AntiBotQuestions::answersFromLines(m_answers->toPlainText()),
                                       m_used->isChecked()};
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

} // namespace mervok::console
