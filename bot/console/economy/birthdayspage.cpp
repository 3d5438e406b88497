#include "birthdayspage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "economycontrols.h"
#include "bot/economy/birthdays.h"

namespace mervok::console {

using namespace economycontrols;

BirthdaysPage::BirthdaysPage(PageContext &context, economy::BirthdayService &birthdays, QWidget *parent)
    : FormPage(context, parent)
{
    economy::BirthdayOptions &o = birthdays.options();
    group(QStringLiteral("Дни рождения"));
    runtimeCheck(o.enabled, QStringLiteral("Сервис включен"), QStringLiteral("chAVBirthdays"));
    note(QStringLiteral("Пользователя, указавшего дату рождения, поздравляют раз в год. Даты следующих поздравлений "
                        "хранятся в Resources/Birthdays.txt."));
    row(QStringLiteral("Дарить имениннику:"), boundSpin(this, QStringLiteral("seBirthdayGift"), o.gift));
    row(QStringLiteral("Поздравление:"), boundLine(this, QStringLiteral("eBirthdayGreeting"), o.greeting));
    group(QStringLiteral("Уведомление"));
    auto *announce = new QCheckBox(QStringLiteral("Уведомлять всех о дне рождении пользователя:"));
    announce->setObjectName(QStringLiteral("chBirthdayAnnounce"));
    announce->setChecked(o.announce);
    connect(announce, &QCheckBox::toggled, this, [&o](bool on) { o.announce = on; });
    row(announce);
    row(boundLine(this, QStringLiteral("eBirthdayAnnouncement"), o.announcement));
    group(QStringLiteral("Проверка"));
    auto *onEnter = new QRadioButton(QStringLiteral("Проверка при входе в чат"));
    onEnter->setObjectName(QStringLiteral("rbBirthdayOnEnter"));
    auto *atStart = new QRadioButton(QStringLiteral("Проверка при запуске бота"));
    atStart->setObjectName(QStringLiteral("rbBirthdayAtStart"));
    auto *choice = new QButtonGroup(this);
    choice->addButton(onEnter);
    choice->addButton(atStart);
    (o.checkOnEnter ? onEnter : atStart)->setChecked(true);
    connect(onEnter, &QRadioButton::toggled, this, [&o](bool on) { o.checkOnEnter = on; });
    row(onEnter);
    row(atStart);
    finish();
}

} // namespace mervok::console
