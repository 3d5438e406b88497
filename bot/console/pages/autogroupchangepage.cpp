#include "autogroupchangepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "../itemlistaccess.h"
#include "../listeditor.h"
#include "../pagecontext.h"
#include "../prompter.h"
#include "bot/store/table.h"
#include "bot/groups/groupservice.h"

namespace mervok::console {

namespace {

using groups::GroupChangeCondition;
using groups::GroupChangeRule;

const QList<GroupChangeCondition> &conditions()
{
    static const QList<GroupChangeCondition> list = {GroupChangeCondition::MessageCount,
                                                     GroupChangeCondition::DaysSinceRegistration,
                                                     GroupChangeCondition::Rating, GroupChangeCondition::Points};
    return list;
}

QSpinBox *number(const QString &name, int minimum)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(minimum, 2147483647);
    spin->setMaximumWidth(140);
    return spin;
}

} // namespace

AutoGroupChangePage::AutoGroupChangePage(PageContext &context, groups::GroupService &groups, QWidget *parent)
    : FormPage(context, parent)
    , m_groups(groups)
{
    group(QStringLiteral("Автоизменение групп"));
    auto *use = new QCheckBox(QStringLiteral("Использовать"));
    use->setObjectName(QStringLiteral("chUseAutoChangeGroup"));
    // Not stored: every run starts with the automatic change on.
    use->setChecked(groups.autoChangeEnabled());
    connect(use, &QCheckBox::toggled, this, [&groups](bool on) { groups.setAutoChangeEnabled(on); });
    row(use);
    QWidget *notify = profileField(QStringLiteral("SendMsgChangeGroup"),
                                   QStringLiteral("Сообщать пользователю о смене группы в окне пользователя"),
                                   QStringLiteral("chSendMsgChangeGroup"));
    for (Binding *b : context.bindings())
        if (b->control() == notify)
            m_bindings.append(b);
    note(QStringLiteral("При входе пользователя в чат правила его группы проверяются сверху вниз; "
                        "применяется первое выполненное."));

    ItemListAccess<GroupChangeRule>::Format format;
    format.headers = {QStringLiteral("Старая группа"), QStringLiteral("Новая группа"), QStringLiteral("Условие"),
                      QStringLiteral("Значение"), QStringLiteral("Сообщение")};
    format.cells = [this](const GroupChangeRule &r) {
        return QStringList{groupText(r.sourceGroupId), groupText(r.targetGroupId),
                           GroupChangeRule::conditionText(r.condition), QString::number(r.threshold), r.message};
    };
    format.values = [](const GroupChangeRule &r) {
        return QVariantList{r.sourceGroupId, r.targetGroupId, int(conditions().indexOf(r.condition)),
                            int(qMin<qlonglong>(r.threshold, 2147483647)), r.message, r.enabled};
    };
    format.item = [](const QVariantList &v) -> std::optional<GroupChangeRule> {
        const int condition = v.value(2).toInt();
        if (condition < 0 || condition >= conditions().size())
            return std::nullopt;
        GroupChangeRule r;
        r.sourceGroupId = v.value(0).toInt();
        r.targetGroupId = v.value(1).toInt();
        r.condition = conditions().at(condition);
        r.threshold = v.value(3).toLongLong();
        r.message = v.value(4).toString();
        r.enabled = v.value(5).toBool();
        return r;
    };
    format.flagIndex = 5;
    auto access = std::make_unique<ItemListAccess<GroupChangeRule>>(
        [&groups]() -> QList<GroupChangeRule> & { return groups.rules().rules(); }, std::move(format));
    m_editor = new ListEditor(std::move(access), QStringLiteral("lvAutoChangeGroup"),
                              QStringLiteral("Правило изменения группы:"));

    const GroupChangeRule fresh;
    m_editor->addField(QStringLiteral("Старая группа (ID):"), number(QStringLiteral("seOldGroup"), 0),
                       fresh.sourceGroupId);
    m_editor->addField(QStringLiteral("Новая группа (ID):"), number(QStringLiteral("seNewGroup"), 0),
                       fresh.targetGroupId);
    auto *condition = new QComboBox;
    condition->setObjectName(QStringLiteral("cbCondition"));
    for (GroupChangeCondition c : conditions())
        condition->addItem(GroupChangeRule::conditionText(c));
    m_editor->addField(QStringLiteral("Условие:"), condition, 0);
    m_editor->addField(QStringLiteral("Необходимое кол-во сообщений:"), number(QStringLiteral("seCount"), 0),
                       int(fresh.threshold));
    auto *message = new QLineEdit;
    message->setObjectName(QStringLiteral("eMessage"));
    m_editor->addField(QStringLiteral("Сообщение:"), message, fresh.message);
    auto *enabled = new QCheckBox(QStringLiteral("Использовать"));
    enabled->setObjectName(QStringLiteral("chRuleEnabled"));
    m_editor->addField(enabled, fresh.enabled);
    block(m_editor, 1);

    // The rules file is written after every change, not only at shutdown.
    Binding *list = context.bindList(m_editor, [&groups](QString *error) { return groups.saveRules(error); });
    m_bindings.append(list);
    connect(list, &Binding::edited, this, [this, &groups](bool stored) {
        if (!stored && this->context().prompter)
            this->context().prompter->warn(this, QString(),
                                     QStringLiteral("Не удалось записать файл ") + groups.rulesPath());
    });
}

QString AutoGroupChangePage::groupText(int id) const
{
    store::Table *groups = context().table(QStringLiteral("Groups"));
    const QVariant name =
        groups && groups->isOpen() ? groups->lookup(QStringLiteral("ID"), id, QStringLiteral("GName")) : QVariant();
    return name.isValid() && !name.toString().isEmpty() ? QStringLiteral("%1 (%2)").arg(id).arg(name.toString())
                                                        : QString::number(id);
}

void AutoGroupChangePage::showEvent(QShowEvent *event)
{
    // The other pages and the chat commands may have changed what this page shows.
    for (Binding *b : std::as_const(m_bindings))
        b->load();
    FormPage::showEvent(event);
}

} // namespace mervok::console
