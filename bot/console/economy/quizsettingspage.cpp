#include "quizsettingspage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "../pagecontext.h"
#include "bot/quiz/quizservice.h"

namespace mervok::console {

using quiz::QuizOptions;

namespace {

QWidget *line(std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : widgets)
        l->addWidget(x);
    l->addStretch(1);
    return w;
}

} // namespace

QuizSettingsPage::QuizSettingsPage(PageContext &context, quiz::QuizService &quiz, QWidget *parent)
    : FormPage(context, parent), m_quiz(quiz)
{
    const QuizOptions &o = quiz.options();
    const auto check = [this](const QString &text, const QString &name, bool value,
                              std::function<void(QuizOptions &, bool)> set) {
        auto *c = new QCheckBox(text);
        c->setObjectName(name);
        c->setChecked(value);
        connect(c, &QCheckBox::toggled, this, [this, set](bool on) { change([&](QuizOptions &x) { set(x, on); }); });
        return c;
    };
    const auto spin = [this](const QString &name, int low, int high, int value,
                             std::function<void(QuizOptions &, int)> set) {
        auto *s = new QSpinBox;
        s->setObjectName(name);
        s->setRange(low, high);
        s->setValue(value);
        s->setMaximumWidth(120);
        connect(s, &QSpinBox::valueChanged, this, [this, set](int v) { change([&](QuizOptions &x) { set(x, v); }); });
        return s;
    };
    const auto radios = [this](const QList<std::pair<QString, QString>> &choices, int chosen,
                               std::function<void(QuizOptions &, int)> set) {
        auto *groupOf = new QButtonGroup(this);
        QList<QWidget *> buttons;
        for (int i = 0; i < choices.size(); ++i) {
            auto *r = new QRadioButton(choices.at(i).first);
            r->setObjectName(choices.at(i).second);
            r->setChecked(i == chosen);
            groupOf->addButton(r, i);
            buttons << r;
        }
        connect(groupOf, &QButtonGroup::idToggled, this, [this, set](int id, bool on) {
            if (on)
                change([&](QuizOptions &x) { set(x, id); });
        });
        return buttons;
    };

    group(QStringLiteral("Викторина"));
    row(check(QStringLiteral("Сервис включен"), QStringLiteral("chVikActive"), o.active,
              [](QuizOptions &x, bool on) { x.active = on; }));
    note(
        QStringLiteral("Вопросы задаются во всех комнатах типа «Викторина»; очки получает первый, кто ответил верно."));
    row(QStringLiteral("Таймаут вопроса:"), line({spin(QStringLiteral("seVikTimeOut"), 0, 86400, o.timeOutSeconds,
                                                       [](QuizOptions &x, int v) { x.timeOutSeconds = v; }),
                                                  new QLabel(QStringLiteral("сек. (0 — без таймаута)"))}));
    row(check(QStringLiteral("Учитывать регистр"), QStringLiteral("chVikUseCase"), o.useCase,
              [](QuizOptions &x, bool on) { x.useCase = on; }));
    row(check(QStringLiteral("Уведомлять пользователей"), QStringLiteral("chVikNotify"), o.notifyUsers,
              [](QuizOptions &x, bool on) { x.notifyUsers = on; }));

    group(QStringLiteral("Мониторинг"));
    m_question = new QPlainTextEdit;
    m_question->setObjectName(QStringLiteral("MemoVikQ"));
    m_question->setReadOnly(true);
    m_question->setMaximumHeight(70);
    row(QStringLiteral("Текущий вопрос:"), m_question);
    m_answer = new QLineEdit;
    m_answer->setObjectName(QStringLiteral("EditVikA"));
    m_answer->setReadOnly(true);
    row(QStringLiteral("Правильный ответ:"), m_answer);
    m_points = new QLineEdit;
    m_points->setObjectName(QStringLiteral("eVikQPoints"));
    m_points->setReadOnly(true);
    m_points->setMaximumWidth(120);
    row(QStringLiteral("Поинты:"), m_points);
    auto *next = new QPushButton(QStringLiteral("Обновить вопрос"));
    next->setObjectName(QStringLiteral("btnVikNext"));
    connect(next, &QPushButton::clicked, this, [this] { m_quiz.askNext(); });
    row(line({next}));

    group(QStringLiteral("Вид вопроса"));
    for (QWidget *r :
         radios({{QStringLiteral("Отображать кол-во букв правильного ответа"), QStringLiteral("rbVikCountWords")},
                 {QStringLiteral("Использовать подсказки"), QStringLiteral("rbVikHints")},
                 {QStringLiteral("Без подсказок и кол-ва букв"), QStringLiteral("rbVikNone")}},
                int(o.form), [](QuizOptions &x, int id) { x.form = quiz::QuestionForm(id); }))
        row(r);
    row(QStringLiteral("Таймаут:"), line({spin(QStringLiteral("seVikHintTimeOut"), 1, 3600, o.hintSeconds,
                                               [](QuizOptions &x, int v) { x.hintSeconds = v; }),
                                          new QLabel(QStringLiteral("сек. между подсказками"))}));
    row(check(QStringLiteral("Отображать поинты вопроса"), QStringLiteral("chVikShowPoints"), o.showPoints,
              [](QuizOptions &x, bool on) { x.showPoints = on; }));

    group(QStringLiteral("Поинты"));
    row(line({check(QStringLiteral("Начислять поинты:"), QStringLiteral("chVikAddPoints"), o.addPoints,
                    [](QuizOptions &x, bool on) { x.addPoints = on; })}));
    const QList<QWidget *> award =
        radios({{QStringLiteral("всегда:"), QStringLiteral("rbVikPointsAlways")},
                {QStringLiteral("из вопроса:"), QStringLiteral("rbVikPointsQuestion")}},
               o.awardFromQuestion ? 1 : 0, [](QuizOptions &x, int id) { x.awardFromQuestion = id == 1; });
    row(line({award.at(0),
              spin(QStringLiteral("eVikPoints"), 0, 1000000, o.points, [](QuizOptions &x, int v) { x.points = v; }),
              award.at(1)}));

    group(QStringLiteral("Источник вопросов"));
    const QList<QWidget *> source =
        radios({{QStringLiteral("Из файла"), QStringLiteral("rbVikFile")},
                {QStringLiteral("Математические примеры"), QStringLiteral("rbVikMath")}},
               o.source == quiz::QuestionSource::Arithmetic ? 1 : 0, [](QuizOptions &x, int id) {
                   x.source = id == 1 ? quiz::QuestionSource::Arithmetic : quiz::QuestionSource::List;
               });
    row(line({source.at(0), source.at(1)}));
    const QList<QWidget *> end =
        radios({{QStringLiteral("По истичению вопросов начать сначала"), QStringLiteral("rbVikRepeat")},
                {QStringLiteral("По истичению вопросов остановить викторину"), QStringLiteral("rbVikStop")}},
               o.repeatAtEnd ? 0 : 1, [](QuizOptions &x, int id) { x.repeatAtEnd = id == 0; });
    row(end.at(0));
    row(end.at(1));
    row(check(QStringLiteral("Случайный порядок"), QStringLiteral("chVikRandom"), o.random,
              [](QuizOptions &x, bool on) { x.random = on; }));
    const QList<QWidget *> ops =
        radios({{QStringLiteral("Сложение"), QStringLiteral("rbMathP")},
                {QStringLiteral("Вычитание"), QStringLiteral("rbMathM")},
                {QStringLiteral("Умножение"), QStringLiteral("rbMathR")},
                {QStringLiteral("Деление"), QStringLiteral("rbMathD")}},
               int(o.operation), [](QuizOptions &x, int id) { x.operation = quiz::Operation(id); });
    row(QStringLiteral("Примеры:"), line({ops.at(0), ops.at(1), ops.at(2), ops.at(3)}));
    row(QStringLiteral("Действий:"),
        spin(QStringLiteral("seVikActions"), 1, 4, o.actionsCount, [](QuizOptions &x, int v) { x.actionsCount = v; }));
    row(QStringLiteral("Сложность:"),
        spin(QStringLiteral("seVikLevel"), 1, 1000, o.level, [](QuizOptions &x, int v) { x.level = v; }));

    finish();

    connect(&quiz, &quiz::QuizService::questionChanged, this, &QuizSettingsPage::showQuestion);
    connect(&quiz, &quiz::QuizService::activeChanged, this, [this](bool on) {
        if (auto *c = findChild<QCheckBox *>(QStringLiteral("chVikActive")); c && c->isChecked() != on) {
            const QSignalBlocker block(c);
            c->setChecked(on);
        }
    });
    showQuestion();
}

void QuizSettingsPage::change(const std::function<void(QuizOptions &)> &edit)
{
    QuizOptions o = m_quiz.options();
    edit(o);
    m_quiz.setOptions(o);
}

void QuizSettingsPage::showQuestion()
{
    const quiz::Question &q = m_quiz.current();
    m_question->setPlainText(q.text);
    m_answer->setText(q.answer.isEmpty() ? q.mask : q.answer);
    m_points->setText(q.text.isEmpty() ? QString() : QString::number(q.points));
}

} // namespace mervok::console
