#pragma once
// The options of the user commands, profile editing and user search as the administration window
// sets them. Two are kept in Settings.ini (step editing, the nickname history); every run starts
// the others with these values.

#include <QString>

namespace mervok::usercommands {

struct UserCommandOptions
{
    bool userCardActions = true;      // "Анкеты пользователей"
    bool moderatorCardActions = true; // "Анкеты пользователей (для модератора)"
    bool stepEditing = true;          // "Использовать пошаговое редактирование анкеты" (UseStepEditUserInfo)
    bool noCapitalsInNicks = false;   // "Запретить использование ЗАГЛАВНЫХ букв"
    bool nickHistory = true;          // "История ника:" (AVNickHistory)
    bool invitations = true;          // "Пригласить в чат:"
    bool inviteToWhiteList = false;   // "Добавить приглашенного в белый список "
    QString invitationText = QStringLiteral("Пользователь <user> приглашает Вас в этот чат. Для справки отправьте "
                                            "\"!помощь\"");
    bool deleteProfile = true;        // "Удалить анкету:"
    bool topActive = true;            // "TOP активных:"
    int topActiveMax = 20;            // "MAX активных:"
    bool admins = true;               // "Администраторы:"
    QString adminGroup;               // "Группа администраторов (при запросе списка администраторов чата):"
    bool onlineUsers = true;          // "Все кто в чате:"

    // Search.
    bool search = true;               // "Поиск:"
    bool searchWithCriterion = true;  // "С выбором критерия:" (else "Только по нику")
    bool searchByNick = true;         // "Ник"
    bool searchByName = true;         // "Имя"
    bool searchBySurname = true;      // "Фамилия"
    bool searchByCity = true;         // "Город"
    bool searchByAge = true;          // "Возраст"
    bool searchWholeWord = false;     // "Только слово целиком"
    bool searchCaseSensitive = false; // "Учитывать регистр"
    int searchResults = 5;            // "Результат из:"
};

} // namespace mervok::usercommands
