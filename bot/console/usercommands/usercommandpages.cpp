#include "usercommandpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bot/engine/engine.h"
#include "bot/store/rows.h"
#include "bot/usercommands/usercommandservice.h"
#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"

namespace mervok::console {

namespace {

QCheckBox *check(const QString &name, const QString &text, bool &option, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(option);
    QObject::connect(box, &QCheckBox::toggled, parent, [&option](bool on) { option = on; });
    return box;
}

QSpinBox *spin(const QString &name, int low, int high, int &option, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(option);
    QObject::connect(box, &QSpinBox::valueChanged, parent, [&option](int v) { option = v; });
    return box;
}

QLineEdit *edit(const QString &name, QString &option, QWidget *parent)
{
    auto *line = new QLineEdit(option, parent);
    line->setObjectName(name);
    QObject::connect(line, &QLineEdit::textEdited, parent, [&option](const QString &text) { option = text; });
    return line;
}

// The page's groups in a scrolling column.
QVBoxLayout *scrolled(QWidget *page, QWidget **inner)
{
    *inner = new QWidget;
    auto *column = new QVBoxLayout(*inner);
    auto *scroll = new QScrollArea;
    scroll->setWidget(*inner);
    scroll->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return column;
}

template<class Page>
std::function<QWidget *(PageContext &)> factory()
{
    return [](PageContext &c) -> QWidget * {
        if (usercommands::UserCommandService *service = c.services.userCommands)
            return new Page(c, *service);
        return new FormPage(c);
    };
}

} // namespace

void registerUserCommandPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("commands.usercards"), QStringLiteral("Команды"), QStringLiteral("Анкеты и ники"),
               factory<UserCommandOptionsPage>()});
    pages.add({QStringLiteral("settings.usersearch"), QStringLiteral("Настройки"), QStringLiteral("Поиск пользователей"),
               factory<UserSearchPage>()});
    pages.add({QStringLiteral("services.complaints"), QStringLiteral("Сервисы"), QStringLiteral("Книга жалоб"),
               factory<ComplaintsPage>()});
}

UserCommandOptionsPage::UserCommandOptionsPage(PageContext &context, usercommands::UserCommandService &service,
                                               QWidget *parent)
    : QWidget(parent)
{
    usercommands::UserCommandOptions &o = service.options();
    QWidget *inner = nullptr;
    QVBoxLayout *column = scrolled(this, &inner);

    auto *cards = new QGroupBox(QStringLiteral("Анкеты"), inner);
    auto *cf = new QFormLayout(cards);
    cf->addRow(check(QStringLiteral("chUserCardActions"), QStringLiteral("Анкеты пользователей"), o.userCardActions, cards));
    cf->addRow(check(QStringLiteral("chModerCardActions"), QStringLiteral("Анкеты пользователей (для модератора)"),
                     o.moderatorCardActions, cards));
    cf->addRow(check(QStringLiteral("chUseStepEditUserInfo"), QStringLiteral("Использовать пошаговое редактирование анкеты"),
                     o.stepEditing, cards));
    cf->addRow(check(QStringLiteral("chDelProfile"), QStringLiteral("Удалить анкету:"), o.deleteProfile, cards));
    column->addWidget(cards);

    auto *nicks = new QGroupBox(QStringLiteral("Ники"), inner);
    auto *nf = new QFormLayout(nicks);
    nf->addRow(QStringLiteral("Стоимость смены ника:"), spin(QStringLiteral("eRenameNickPrice"), 0, 1000000000, o.nickPrice, nicks));
    nf->addRow(check(QStringLiteral("chAVNickHistory"), QStringLiteral("История ника:"), o.nickHistory, nicks));
    nf->addRow(check(QStringLiteral("chNoCapitals"), QStringLiteral("Запретить использование ЗАГЛАВНЫХ букв"),
                     o.noCapitalsInNicks, nicks));
    column->addWidget(nicks);

    auto *invites = new QGroupBox(QStringLiteral("Приглашения"), inner);
    auto *inf = new QFormLayout(invites);
    inf->addRow(check(QStringLiteral("chInvitePeoples"), QStringLiteral("Пригласить в чат:"), o.invitations, invites));
    inf->addRow(check(QStringLiteral("chInviteToWhiteList"), QStringLiteral("Добавить приглашенного в белый список "),
                      o.inviteToWhiteList, invites));
    inf->addRow(QStringLiteral("Текст приглашения:"), edit(QStringLiteral("eInviteText"), o.invitationText, invites));
    column->addWidget(invites);

    auto *lists = new QGroupBox(QStringLiteral("Списки пользователей"), inner);
    auto *lf = new QFormLayout(lists);
    lf->addRow(check(QStringLiteral("chTopActive"), QStringLiteral("TOP активных:"), o.topActive, lists));
    lf->addRow(QStringLiteral("MAX активных:"), spin(QStringLiteral("eMaxActive"), 1, 1000, o.topActiveMax, lists));
    lf->addRow(check(QStringLiteral("chShowAdmins"), QStringLiteral("Администраторы:"), o.admins, lists));
    // The groups of the Groups table; none chosen at first.
    auto *group = new QComboBox(lists);
    group->setObjectName(QStringLiteral("cbAdminGroup"));
    group->addItem(QString());
    if (context.engine) {
        for (const QVariant &name : context.engine->rows(store::TableId::Groups).list(store::Groups::GName))
            group->addItem(name.toString());
    }
    group->setCurrentIndex(std::max(0, group->findText(o.adminGroup)));
    connect(group, &QComboBox::currentTextChanged, this, [&o](const QString &text) { o.adminGroup = text; });
    lf->addRow(QStringLiteral("Группа администраторов (при запросе списка администраторов чата):"), group);
    lf->addRow(check(QStringLiteral("chOnlineUsers"), QStringLiteral("Все кто в чате:"), o.onlineUsers, lists));
    column->addWidget(lists);
    column->addStretch();
}

UserSearchPage::UserSearchPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent)
    : QWidget(parent)
{
    Q_UNUSED(context)
    usercommands::UserCommandOptions &o = service.options();
    QWidget *inner = nullptr;
    QVBoxLayout *column = scrolled(this, &inner);

    auto *search = new QGroupBox(QStringLiteral("Поиск пользователей"), inner);
    auto *sf = new QFormLayout(search);
    sf->addRow(check(QStringLiteral("chSearch"), QStringLiteral("Поиск:"), o.search, search));
    auto *byCriterion = new QRadioButton(QStringLiteral("С выбором критерия:"), search);
    auto *byNick = new QRadioButton(QStringLiteral("Только по нику"), search);
    byCriterion->setObjectName(QStringLiteral("rbSearchCriterion"));
    byNick->setObjectName(QStringLiteral("rbSearchNick"));
    (o.searchWithCriterion ? byCriterion : byNick)->setChecked(true);
    connect(byCriterion, &QRadioButton::toggled, this, [&o](bool on) { o.searchWithCriterion = on; });
    sf->addRow(byNick);
    sf->addRow(byCriterion);
    auto *criteria = new QWidget(search);
    auto *cl = new QHBoxLayout(criteria);
    cl->setContentsMargins(20, 0, 0, 0);
    cl->addWidget(check(QStringLiteral("chSearchNick"), QStringLiteral("Ник"), o.searchByNick, criteria));
    cl->addWidget(check(QStringLiteral("chSearchName"), QStringLiteral("Имя"), o.searchByName, criteria));
    cl->addWidget(check(QStringLiteral("chSearchSurname"), QStringLiteral("Фамилия"), o.searchBySurname, criteria));
    cl->addWidget(check(QStringLiteral("chSearchCity"), QStringLiteral("Город"), o.searchByCity, criteria));
    cl->addWidget(check(QStringLiteral("chSearchAge"), QStringLiteral("Возраст"), o.searchByAge, criteria));
    cl->addStretch();
    sf->addRow(criteria);
    criteria->setEnabled(o.searchWithCriterion);
    connect(byCriterion, &QRadioButton::toggled, criteria, &QWidget::setEnabled);
    sf->addRow(check(QStringLiteral("chWholeWord"), QStringLiteral("Только слово целиком"), o.searchWholeWord, search));
    sf->addRow(check(QStringLiteral("chCaseSensitive"), QStringLiteral("Учитывать регистр"), o.searchCaseSensitive, search));
    sf->addRow(QStringLiteral("Результат из:"), spin(QStringLiteral("eSearchResults"), 1, 100, o.searchResults, search));
    column->addWidget(search);
    column->addStretch();
}

ComplaintsPage::ComplaintsPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
{
    Q_UNUSED(context)
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("lvCompliants"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("UIN"), QStringLiteral("Жалоба")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    auto *refresh = new QPushButton(QStringLiteral("Обновить"), this);
    auto *remove = new QPushButton(QStringLiteral("Удалить"), this);
    auto *clear = new QPushButton(QStringLiteral("Очистить"), this);
    buttons->addWidget(refresh);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &ComplaintsPage::reload);
    connect(remove, &QPushButton::clicked, this, [this] {
        QList<usercommands::Complaint> list = m_service.complaints();
        const int row = m_table->currentRow();
        if (row < 0 || row >= list.size())
            return;
        list.removeAt(row);
        m_service.setComplaints(list);
        reload();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_service.setComplaints({});
        reload();
    });
    reload();
}

void ComplaintsPage::reload()
{
    const QList<usercommands::Complaint> &list = m_service.complaints();
    m_table->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        m_table->setItem(i, 0, new QTableWidgetItem(list.at(i).stamp));
        m_table->setItem(i, 1, new QTableWidgetItem(QString::number(list.at(i).uin)));
        m_table->setItem(i, 2, new QTableWidgetItem(list.at(i).text));
    }
}

} // namespace mervok::console
