#include "profilespage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "bot/store/profiles.h"
#include "bot/store/table.h"
#include "../formpage.h"
#include "../pagecontext.h"
#include "tablepageactions.h"
#include "../prompter.h"
#include "../tablemodel.h"

namespace mervok::console {

ProfilesPage::ProfilesPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(new TableModel(*context.database, QStringLiteral("Settings"), this))
    , m_grid(new QTableView)
{
    m_grid->setObjectName(QStringLiteral("dbgProfiles"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setMinimumHeight(130);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setDefaultSectionSize(120);
    TablePageActions::fitCaptions(*m_grid);
    // The grid shows every column but the account password, which only the masked field edits.
    const int password = m_model->columnOf(QStringLiteral("Bot Password"));
    if (password >= 0)
        m_grid->setColumnHidden(password, true);
    connect(m_model, &QAbstractItemModel::modelReset, m_grid, [this] {
        const int pw = m_model->columnOf(QStringLiteral("Bot Password"));
        if (pw >= 0)
            m_grid->setColumnHidden(pw, true);
    });

    const auto button = [](const QString &name, const QString &text, const QString &hint = {}) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    auto *choose = button(QStringLiteral("btnChooseProfile"), QStringLiteral("Выбрать как основной"),
                          QStringLiteral("Выбрать профилем для подключения"));
    auto *add = button(QStringLiteral("btnAddProfile"), QStringLiteral("Добавить UIN"));
    auto *dup = button(QStringLiteral("btnDuplicateProfile"), QStringLiteral("Дублировать профиль"));
    auto *del = button(QStringLiteral("btnDeleteProfile"), QStringLiteral("Удалить из списка"));
    connect(choose, &QPushButton::clicked, this, [this] { chooseSelected(); });
    connect(add, &QPushButton::clicked, this, [this] { addProfile(); });
    connect(dup, &QPushButton::clicked, this, [this] { duplicateProfile(); });
    connect(del, &QPushButton::clicked, this, [this] { deleteProfile(); });
    auto *actions = new QHBoxLayout;
    actions->addWidget(choose);
    actions->addSpacing(12);
    actions->addWidget(add);
    actions->addWidget(dup);
    actions->addWidget(del);
    actions->addStretch(1);

    auto *fields = new FormPage(context);
    fields->group(QStringLiteral("Основной профиль"));
    fields->profileField(QStringLiteral("Bot UIN"), QStringLiteral("UIN бота:"), QStringLiteral("eBotUIN"));
    QWidget *pw = fields->profileField(QStringLiteral("Bot Password"), QStringLiteral("Пароль:"),
                                       QStringLiteral("eBotPassword"));
    if (auto *line = qobject_cast<QLineEdit *>(pw))
        line->setEchoMode(QLineEdit::Password);
    fields->profileField(QStringLiteral("Bot Name"), QStringLiteral("Название профиля:"), QStringLiteral("eBotName"));
    fields->profileField(QStringLiteral("Bot Discreption"), QStringLiteral("Описание бота:"),
                         QStringLiteral("eBotDiscreption"));
    fields->profileField(QStringLiteral("Admin UIN"), QStringLiteral("UIN администратора:"), QStringLiteral("eAdminUIN"));
    fields->profileField(QStringLiteral("Admin Nick"), QStringLiteral("Ник администратора:"),
                         QStringLiteral("eAdminNick"));
    fields->finish();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addWidget(m_grid, 1);
    col->addLayout(actions);
    col->addWidget(fields);
}

void ProfilesPage::showEvent(QShowEvent *event)
{
    m_model->refresh();
    QWidget::showEvent(event);
}

void ProfilesPage::afterChange()
{
    m_model->refresh();
    // Every profile-bound and command-bound control now shows the active profile.
    m_context.reload(BindingKind::Profile);
    m_context.reload(BindingKind::Command);
    if (m_context.profiles) {
        const int active = m_context.profiles->activeRow();
        if (active > 0)
            m_grid->selectRow(active - 1);
    }
}

void ProfilesPage::chooseSelected()
{
    const QModelIndex i = m_grid->currentIndex();
    if (!m_context.profiles || !i.isValid())
        return;
    if (m_context.profiles->setActiveRow(i.row() + 1)) {
        if (store::Table *s = m_context.table(QStringLiteral("Settings")))
            m_context.showStatus(s->text(QStringLiteral("Bot Name")));
    }
    afterChange();
}

void ProfilesPage::addProfile()
{
    if (m_context.profiles)
        m_context.profiles->add();
    afterChange();
}

void ProfilesPage::duplicateProfile()
{
    store::Table *s = m_context.table(QStringLiteral("Settings"));
    if (!s || !s->isOpen()) {
        m_context.prompter->inform(this, QStringLiteral("Настройки не загружены"));
        return;
    }
    if (m_context.profiles)
        m_context.profiles->duplicate();
    afterChange();
}

void ProfilesPage::deleteProfile()
{
    if (!m_context.profiles)
        return;
    // The last profile stays: without one the bot has no account and no texts.
    if (m_context.profiles->count() < 2) {
        m_context.prompter->inform(this, QStringLiteral("Удаление единственной записи невозможно!"));
        return;
    }
    m_context.profiles->remove();
    afterChange();
}

} // namespace mervok::console
