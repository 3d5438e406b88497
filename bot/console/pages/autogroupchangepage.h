#pragma once
// The "Автоизменение групп" page: the rules that move users to another group when they enter the
// chat, the switch of the whole automatic change, and the switch that tells a user of a new group.

#include "../formpage.h"

namespace mervok::groups {
class GroupService;
}

namespace mervok::console {

class Binding;
class ListEditor;

class AutoGroupChangePage : public FormPage
{
    Q_OBJECT
public:
    AutoGroupChangePage(PageContext &context, groups::GroupService &groups, QWidget *parent = nullptr);

    ListEditor *rules() const { return m_editor; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString groupText(int id) const;

    groups::GroupService &m_groups;
    ListEditor *m_editor = nullptr;
    QList<Binding *> m_bindings;
};

} // namespace mervok::console
