#pragma once
// The "Переадресация" page: the call forwarding codes with their targets and check boxes, the
// fields below the list with "Сохранить" working in the mode chosen last, and the switch.

#include "../formpage.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTreeWidget;

namespace mervok::services {
class AutoReplyService;
}

namespace mervok::console {

class CallForwardPage : public FormPage
{
    Q_OBJECT
public:
    CallForwardPage(PageContext &context, services::AutoReplyService &service, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QLineEdit *codeField() const { return m_code; }
    QSpinBox *uinField() const { return m_uin; }
    QCheckBox *enabledCheck() const { return m_enabled; }

    void add();
    void editSelected();
    void save();
    void removeSelected();

private:
    void reload();
    void clearFields();
    int selectedRow() const;

    services::AutoReplyService &m_service;
    QTreeWidget *m_list;
    QLineEdit *m_code;
    QSpinBox *m_uin;
    QCheckBox *m_enabled;
    bool m_editMode = false;
    bool m_reloading = false;
};

} // namespace mervok::console
