#pragma once
// The options of the user search: its mode, criteria, matching and the number of results.

#include <QWidget>

namespace mervok::usercommands {
class UserCommandService;
}

namespace mervok::console {

class PageContext;

class UserSearchPage : public QWidget
{
    Q_OBJECT
public:
    UserSearchPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent = nullptr);
};

} // namespace mervok::console
