#include "usersearchpage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "bot/usercommands/usercommandservice.h"
#include "../optioncontrols.h"

namespace mervok::console {

using namespace optioncontrols;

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

} // namespace mervok::console
