#pragma once
// The options of the cards, nicknames, invitations and user lists; every change takes effect at once.

#include <QWidget>

namespace mervok::usercommands {
class UserCommandService;
}

namespace mervok::console {

class PageContext;

class UserCommandOptionsPage : public QWidget
{
    Q_OBJECT
public:
    UserCommandOptionsPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent = nullptr);
};

} // namespace mervok::console
