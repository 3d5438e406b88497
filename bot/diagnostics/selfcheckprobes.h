#pragma once
// What the self-check asks of features it does not own (pools, registration, the console's
// choices and lists, anti-bot questions). A probe that is not set is a check that is skipped:
// the feature is not there, so there is nothing of it to find wrong.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

namespace mervok::diagnostics {

struct SelfCheckProbes
{
    // Account pools: how many there are.
    std::function<int()> accountPoolCount;

    // Console choices, each true when the choice is missing. The default group is read from the
    // profile when noDefaultGroup is not set.
    std::function<bool()> noDefaultGroup;
    std::function<bool()> noAutoEnterRoom;
    std::function<bool()> noAdminGroup;
    std::function<bool()> rulesShownButEmpty;
    std::function<bool()> stepRegistrationListEmpty;
    std::function<bool()> noIcqServer;
    std::function<bool()> roomNameTemplateEmpty;
    std::function<bool()> roomDescriptionTemplateEmpty;

    // Step-by-step registration's field table; nothing while that registration is off. With
    // autoFix the first field is switched on before the answer is given.
    struct RegistrationFields
    {
        bool everyRowHasEmptyCell = false;
        bool allSwitchedOff = false;
    };
    std::function<std::optional<RegistrationFields>(bool autoFix)> registrationFields;
    // chAutoFixErrors.
    std::function<bool()> autoFixErrors;

    // The console's drop-down lists (cbUserFields and cbForUsersInRoom are left out by the check).
    struct DropDown
    {
        QString name;
        QString label;
        int itemCount = 0;
        bool chosen = false;
    };
    std::function<QList<DropDown>()> dropDownLists;

    // True when every anti-bot question is switched off.
    std::function<bool()> allAntiBotQuestionsOff;

    // Right after an upgrade with "Автоматически заполнять пустые значения новых полей" on, empty
    // fields of Users and Rooms are filled by the upgrade instead of being reported.
    std::function<bool()> fillAfterUpgrade;
    std::function<void(const QString &table)> fillEmptyFields;
};

} // namespace mervok::diagnostics
