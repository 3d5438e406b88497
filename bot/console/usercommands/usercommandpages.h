#pragma once
// The console pages of the users' own commands: the options of the cards, nicknames, invitations
// and user lists ("Команды" › "Анкеты и ники"), the user search ("Настройки" › "Поиск
// пользователей") and the complaints ("Сервисы" › "Книга жалоб"). Views of the user commands
// service: every change takes effect at once.

#include <QWidget>

class QTableWidget;

namespace mervok::usercommands {
class UserCommandService;
}

namespace mervok::console {

class PageContext;
class PageRegistry;

void registerUserCommandPages(PageRegistry &pages);

class UserCommandOptionsPage : public QWidget
{
    Q_OBJECT
public:
    UserCommandOptionsPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent = nullptr);
};

class UserSearchPage : public QWidget
{
    Q_OBJECT
public:
    UserSearchPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent = nullptr);
};

class ComplaintsPage : public QWidget
{
    Q_OBJECT
public:
    ComplaintsPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent = nullptr);

private:
    void reload();

    usercommands::UserCommandService &m_service;
    QTableWidget *m_table = nullptr;
};

} // namespace mervok::console
