#pragma once
// The complaints book: the users' complaints in the order they came, to read and remove.

#include <QWidget>

class QTableWidget;

namespace mervok::usercommands {
class UserCommandService;
}

namespace mervok::console {

class PageContext;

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
