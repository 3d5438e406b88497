#include "defaultdatapage.h"

#include <QComboBox>

#include "../optionstore.h"
#include "../pagecontext.h"
#include "bot/registration/registrationservice.h"
#include "bot/store/settingskeys.h"
#include "optionchoice.h"

namespace mervok::console {

namespace {

namespace keys = store::ini::Registration;

QString section(const store::ini::Key &key)
{
    return QString::fromUtf8(key.section);
}
QString keyName(const store::ini::Key &key)
{
    return QString::fromUtf8(key.key);
}

} // namespace

DefaultDataPage::DefaultDataPage(PageContext &context) : FormPage(context)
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
    indexOptionChoice(*this, QStringLiteral("Группа:"), QStringLiteral("cbDefGroup"), store::TableId::Groups,
                      store::Groups::GName, keys::DefGroup);
    finish();
}

} // namespace mervok::console
