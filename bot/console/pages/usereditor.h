#pragma once
// The user window: one Users row with its personal data, state and rights; choosing a group copies
// that group's rights into the row (ApplyGroupRights).

#include <QDialog>
#include <QHash>

class QComboBox;

namespace mervok::console {

class PageContext;

class UserEditor : public QDialog
{
    Q_OBJECT
public:
    UserEditor(PageContext &context, qint64 rowId, const QString &title, QWidget *parent = nullptr);

    // The 22 rights a group hands on, in the order they are copied (canWatchUsers stays the user's).
    static const QStringList &groupRightsColumns();
    // Copies the chosen group's rights into the user's row and, when the group changed and
    // SendMsgChangeGroup is on, tells the user; false (with the operator told) when the Users table
    // is not open.
    bool applyGroupRights(const QString &groupName);
    bool save();

private:
    void load();
    void tellGroupChanged(quint32 uin, const QString &groupName);

    PageContext &m_context;
    qint64 m_rowId;
    QHash<QString, QWidget *> m_fields;
    QComboBox *m_group;
};

} // namespace mervok::console
