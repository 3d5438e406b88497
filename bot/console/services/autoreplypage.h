#pragma once
// The "Автоответчик" page: the auto-reply list with its check boxes and audience pictures, the
// toolbar that edits it through the auto-reply editor, and the service's switch.

#include "../formpage.h"

class QToolBar;
class QTreeWidget;

namespace mervok::services {
class AutoReplyService;
}

namespace mervok::console {

class AutoReplyEditor;

class AutoReplyPage : public FormPage
{
    Q_OBJECT
public:
    AutoReplyPage(PageContext &context, services::AutoReplyService &service, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    AutoReplyEditor *editor() const { return m_editor; }

    // The toolbar's actions.
    void add();
    void removeSelected();
    void editSelected();
    void setSelectedAudience(int audience);
    void clearAll();

private:
    void reload();
    int selectedRow() const;

    services::AutoReplyService &m_service;
    QTreeWidget *m_list;
    AutoReplyEditor *m_editor;
    bool m_reloading = false;
};

} // namespace mervok::console
