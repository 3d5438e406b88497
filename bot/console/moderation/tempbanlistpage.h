#pragma once
// The temporary ban list page: the file's entries with "Обновить" and "Удалить".
//
// Depends on: the ban lists of the moderation feature, the page context.

#include "../formpage.h"

class QTreeWidget;

namespace mervok::moderation {
class BanLists;
}

namespace mervok::console {

class TempBanListPage : public FormPage
{
    Q_OBJECT
public:
    TempBanListPage(PageContext &context, moderation::BanLists &lists, QWidget *parent = nullptr);

    // "Обновить": the file as it is now, empty lines skipped.
    void reload();
    // "Удалить": the selected entry leaves the file.
    void removeSelected();

private:
    moderation::BanLists &m_lists;
    QTreeWidget *m_list = nullptr;
};

} // namespace mervok::console
