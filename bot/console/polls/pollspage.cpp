#include "pollspage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bot/polls/pollservice.h"
#include "bot/console/pagecontext.h"
#include "bot/console/formpage.h"
#include "bot/console/pageregistry.h"
#include "bot/console/prompter.h"
#include "bot/console/screenshotwriter.h"

namespace mervok::console {

namespace {

QIcon mark(bool active)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = active ? QColor(0x2e, 0xa0, 0x43) : QColor(0xd0, 0x33, 0x2a);
    p.setPen(colour.darker(130));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pixmap);
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox *check(const QString &name, const QString &text, bool &option, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(option);
    QObject::connect(box, &QCheckBox::toggled, parent, [&option](bool on) { option = on; });
    return box;
}

QStringList shootOpenPoll(MainWindow &, PageContext &c, const QString &folder)
{
    polls::PollService *service = c.services.polls;
    if (!service || service->polls().isEmpty())
        return {};
    PollsPage page(c, *service);
    page.selectPoll(0);
    page.openPoll();
    page.resize(1060, 620);
    const QString path = folder + QStringLiteral("/services.polls.editor.png");
    return page.grab().save(path) ? QStringList{path} : QStringList{};
}

} // namespace

void registerPollsPage(PageRegistry &pages)
{
    pages.add({QStringLiteral("services.polls"), QStringLiteral("Сервисы"), QStringLiteral("Опросы"),
               [](PageContext &c) -> QWidget * {
                   if (polls::PollService *polls = c.services.polls)
                       return new PollsPage(c, *polls);
                   return new FormPage(c);
               }});
    static const bool shotAdded = [] {
        ScreenshotWriter::addExtra({{}, &shootOpenPoll});
        return true;
    }();
    Q_UNUSED(shotAdded)
}

PollsPage::PollsPage(PageContext &context, polls::PollService &polls, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_polls(polls)
{
    auto *layout = new QHBoxLayout(this);

    // The list of polls, with the name box and the list's actions.
    auto *listBox = new QGroupBox(QStringLiteral("Список опросов"), this);
    auto *listLayout = new QVBoxLayout(listBox);
    m_list = new QTreeWidget(listBox);
    m_list->setObjectName(QStringLiteral("PollList"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    listLayout->addWidget(m_list, 1);
    m_name = new QLineEdit(listBox);
    m_name->setObjectName(QStringLiteral("ePollName"));
    m_name->setPlaceholderText(QStringLiteral("Имя опроса (Enter - переименовать)"));
    listLayout->addWidget(m_name);
    auto *add = button(QStringLiteral("bAddPoll"), QStringLiteral("Добавить опрос"), listBox);
    auto *remove = button(QStringLiteral("bDeletePoll"), QStringLiteral("Удалить опрос"), listBox);
    auto *on = button(QStringLiteral("bEnablePoll"), QStringLiteral("Включить опрос"), listBox);
    auto *off = button(QStringLiteral("bDisablePoll"), QStringLiteral("Выключить опрос"), listBox);
    auto *edit = button(QStringLiteral("bEditPoll"), QStringLiteral("Редактировать опрос"), listBox);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(add);
    row1->addWidget(remove);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(on);
    row2->addWidget(off);
    listLayout->addLayout(row1);
    listLayout->addLayout(row2);
    listLayout->addWidget(edit);
    layout->addWidget(listBox, 2);

    // The editor of one poll.
    auto *editorBox = new QGroupBox(QStringLiteral("Опрос"), this);
    auto *editor = new QVBoxLayout(editorBox);
    auto *questionRow = new QHBoxLayout;
    questionRow->addWidget(new QLabel(QStringLiteral("Заголовок:"), editorBox));
    m_question = new QLineEdit(editorBox);
    m_question->setObjectName(QStringLiteral("ePollQuestion"));
    questionRow->addWidget(m_question, 1);
    editor->addLayout(questionRow);
    m_options = new QTreeWidget(editorBox);
    m_options->setObjectName(QStringLiteral("lvPollOptions"));
    m_options->setHeaderLabels({QStringLiteral("Вариант"), QStringLiteral("Голосов")});
    m_options->setRootIsDecorated(false);
    m_options->header()->setStretchLastSection(false);
    m_options->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_options->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    editor->addWidget(m_options, 1);
    auto *optionRow = new QHBoxLayout;
    m_optionText = new QLineEdit(editorBox);
    m_optionText->setObjectName(QStringLiteral("ePollOption"));
    m_optionText->setPlaceholderText(QStringLiteral("Текст варианта"));
    optionRow->addWidget(m_optionText, 1);
    auto *addOpt = button(QStringLiteral("bAddOption"), QStringLiteral("Добавить вариант"), editorBox);
    auto *removeOpt = button(QStringLiteral("bDeleteOption"), QStringLiteral("Удалить вариант"), editorBox);
    optionRow->addWidget(addOpt);
    optionRow->addWidget(removeOpt);
    editor->addLayout(optionRow);
    auto *voteRow = new QHBoxLayout;
    auto *plus = button(QStringLiteral("bAddVote"), QStringLiteral("Прибавить 1 голос"), editorBox);
    auto *minus = button(QStringLiteral("bRemoveVote"), QStringLiteral("Убавить 1 голос"), editorBox);
    m_save = button(QStringLiteral("bSavePoll"), QStringLiteral("Сохранить опрос"), editorBox);
    voteRow->addWidget(plus);
    voteRow->addWidget(minus);
    voteRow->addStretch(1);
    voteRow->addWidget(m_save);
    editor->addLayout(voteRow);

    auto *settings = new QGroupBox(QStringLiteral("Настройки"), editorBox);
    auto *settingsLayout = new QVBoxLayout(settings);
    polls::PollOptions &o = polls.options();
    settingsLayout->addWidget(check(QStringLiteral("chUseSimplePollAnswer"),
                                    QStringLiteral("Выбор варианта опроса, с помощью отправки его номера"), o.simpleAnswer, settings));
    settingsLayout->addWidget(check(QStringLiteral("sCheckBox4"), QStringLiteral("Отправлять результаты голосования"),
                                    o.sendResults, settings));
    settingsLayout->addWidget(check(QStringLiteral("sCheckBox5"), QStringLiteral("Сохранять опрос после голосования"),
                                    o.saveAfterVote, settings));
    editor->addWidget(settings);
    layout->addWidget(editorBox, 3);

    connect(add, &QPushButton::clicked, this, &PollsPage::addPoll);
    connect(remove, &QPushButton::clicked, this, &PollsPage::removePoll);
    connect(on, &QPushButton::clicked, this, [this] { setActive(true); });
    connect(off, &QPushButton::clicked, this, [this] { setActive(false); });
    connect(edit, &QPushButton::clicked, this, &PollsPage::openPoll);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { openPoll(); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        const int i = currentPoll();
        m_name->setText(i >= 0 ? m_polls.polls().at(i).title() : QString());
        updateButtons();
    });
    connect(m_name, &QLineEdit::returnPressed, this, &PollsPage::renamePoll);
    connect(addOpt, &QPushButton::clicked, this, &PollsPage::addOption);
    connect(m_optionText, &QLineEdit::returnPressed, this, &PollsPage::addOption);
    connect(removeOpt, &QPushButton::clicked, this, &PollsPage::removeOption);
    connect(plus, &QPushButton::clicked, this, [this] { changeVotes(1); });
    connect(minus, &QPushButton::clicked, this, [this] { changeVotes(-1); });
    connect(m_save, &QPushButton::clicked, this, &PollsPage::savePoll);

    fillList();
    if (!m_polls.polls().isEmpty())
        selectPoll(0);
    updateButtons();
}

int PollsPage::currentPoll() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

void PollsPage::selectPoll(int index)
{
    m_list->setCurrentItem(m_list->topLevelItem(index));
}

void PollsPage::fillList()
{
    const int current = currentPoll();
    m_list->clear();
    for (const polls::PollEntry &e : m_polls.polls()) {
        auto *item = new QTreeWidgetItem(m_list, {e.title()});
        item->setIcon(0, mark(e.active()));
    }
    if (current >= 0 && current < m_list->topLevelItemCount())
        selectPoll(current);
}

void PollsPage::fillOptions()
{
    m_options->clear();
    for (const polls::PollOption &o : m_poll.options)
        new QTreeWidgetItem(m_options, {o.text, QString::number(o.votes)});
}

void PollsPage::updateButtons()
{
    m_save->setEnabled(m_editing >= 0);
}

void PollsPage::addPoll()
{
    const std::optional<QString> name = m_context.prompter->askText(this, QStringLiteral("Новый опрос"),
                                                                    QStringLiteral("Введите имя файла опроса (без расширения):"));
    if (!name || name->trimmed().isEmpty())
        return;
    if (!m_polls.addPoll(*name, m_question->text())) {
        m_context.prompter->warn(this, QStringLiteral("Новый опрос"),
                                 QStringLiteral("Не удалось создать опрос \"") + *name + QStringLiteral("\"."));
        return;
    }
    fillList();
    selectPoll(int(m_polls.polls().size()) - 1);
}

void PollsPage::removePoll()
{
    const int i = currentPoll();
    if (i < 0 || !m_polls.removePoll(i))
        return;
    if (m_editing == i) {
        m_editing = -1;
        m_poll = {};
        m_question->clear();
        fillOptions();
    } else if (m_editing > i) {
        --m_editing;
    }
    fillList();
    updateButtons();
}

void PollsPage::setActive(bool active)
{
    const int i = currentPoll();
    if (i >= 0 && m_polls.setActive(i, active))
        fillList();
}

void PollsPage::openPoll()
{
    const int i = currentPoll();
    if (i < 0)
        return;
    polls::Poll p;
    if (!m_polls.openForEdit(i, &p)) {
        m_context.prompter->warn(this, QString(), QStringLiteral("Данного опроса не существует!"));
        return;
    }
    m_editing = i;
    m_poll = p;
    m_question->setText(p.question);
    fillOptions();
    updateButtons();
}

void PollsPage::savePoll()
{
    if (m_editing < 0)
        return;
    m_poll.question = m_question->text();
    if (!m_polls.savePoll(m_editing, m_poll))
        m_context.prompter->warn(this, QString(), QStringLiteral("Не удалось сохранить опрос."));
}

void PollsPage::renamePoll()
{
    const int i = currentPoll();
    if (i < 0 || m_name->text().trimmed().isEmpty())
        return;
    if (!m_polls.renamePoll(i, m_name->text())) {
        m_context.prompter->warn(this, QString(),
                                 QStringLiteral("Не удалось переименовать опрос в \"") + m_name->text() + QStringLiteral("\"."));
        return;
    }
    fillList();
}

void PollsPage::addOption()
{
    const QString text = m_optionText->text().trimmed();
    if (m_editing < 0 || text.isEmpty())
        return;
    m_poll.options.append({text, 0});
    m_optionText->clear();
    fillOptions();
}

void PollsPage::removeOption()
{
    const int row = m_options->indexOfTopLevelItem(m_options->currentItem());
    if (row < 0 || row >= m_poll.options.size())
        return;
    m_poll.options.removeAt(row);
    fillOptions();
}

void PollsPage::changeVotes(int delta)
{
    const int row = m_options->indexOfTopLevelItem(m_options->currentItem());
    if (row < 0 || row >= m_poll.options.size())
        return;
    polls::PollOption &o = m_poll.options[row];
    o.votes = std::max(0, o.votes + delta);
    m_options->topLevelItem(row)->setText(1, QString::number(o.votes));
}

} // namespace mervok::console
