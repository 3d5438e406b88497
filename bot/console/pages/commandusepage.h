#pragma once
// The "Использование команд" page: how often each command was used, the two switches of the
// record, and clearing it.

#include "../formpage.h"

class QPushButton;
class QTableView;

namespace mervok::console {

class CommandUsePage : public FormPage
{
    Q_OBJECT
public:
    explicit CommandUsePage(PageContext &context, QWidget *parent = nullptr);

    QTableView *list() const { return m_list; }

private:
    QTableView *m_list;
    QPushButton *m_clear;
};

} // namespace mervok::console
