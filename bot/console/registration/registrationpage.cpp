#include "registrationpage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "../pagecontext.h"
#include "antibotwindow.h"
#include "bot/engine/engine.h"
#include "bot/registration/registrationservice.h"
#include "bot/store/rows.h"
#include "bot/store/settingskeys.h"
#include "optionchoice.h"
#include "regstepeditor.h"

namespace mervok::console {

namespace {

using Step = store::RegStepList::Step;
namespace keys = store::ini::Registration;

QString section(const store::ini::Key &key)
{
    return QString::fromUtf8(key.section);
}
QString keyName(const store::ini::Key &key)
{
    return QString::fromUtf8(key.key);
}

QPushButton *button(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

} // namespace

RegistrationPage::RegistrationPage(PageContext &context, registration::RegistrationService *service)
    : FormPage(context), m_service(service)
{
    group(QStringLiteral("Этапы регистрации"));
    optionCheck(section(keys::ShowRulesOnReg), keyName(keys::ShowRulesOnReg), QStringLiteral("Показывать правила чата"),
                QStringLiteral("chShowRulesOnReg"));
    optionCheck(section(keys::UseRef), keyName(keys::UseRef), QStringLiteral("Спрашивать, кто пригласил"),
                QStringLiteral("chUseRef"));
    optionCheck(section(keys::AntiBotProtect), keyName(keys::AntiBotProtect),
                QStringLiteral("Задавать вопрос защиты от ботов"), QStringLiteral("chAntiBotProtect"));
    optionCheck(section(keys::StepReg), keyName(keys::StepReg), QStringLiteral("Пошаговая регистрация"),
                QStringLiteral("chStepReg"));
    optionCheck(section(keys::AddNewUserToUINCL), keyName(keys::AddNewUserToUINCL),
                QStringLiteral("Добавлять нового пользователя в контакт-лист"), QStringLiteral("chAddNewUserToUINCL"));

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
        runtimeTextOption(*this, o.emptyNickReply, QStringLiteral("Пустой ник:"), QStringLiteral("eEmptyNick"));
        runtimeCheck(o.autoEnterRoom, QStringLiteral("Автовход в комнату:"), QStringLiteral("chAutoEnterRoom"));
        indexOptionChoice(*this, QString(), QStringLiteral("cbAutoEnterRoom"), store::TableId::Rooms,
                          store::Rooms::roomName, keys::AutoEnterToRoomName);
        runtimeCheck(o.announceNewUser, QStringLiteral("Уведомлять всех о новом пользователе"),
                     QStringLiteral("chAnnounceNewUser"));
        runtimeTextOption(*this, o.newUserTemplate, QStringLiteral("Текст уведомления:"), QStringLiteral("eNewUser"));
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
    connect(edit, &QPushButton::clicked, this,
            [this] { editStep(m_list->indexOfTopLevelItem(m_list->currentItem())); });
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

void RegistrationPage::fill()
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

void RegistrationPage::editStep(int index)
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

void RegistrationPage::showEvent(QShowEvent *event)
{
    fill();
    FormPage::showEvent(event);
}

} // namespace mervok::console
