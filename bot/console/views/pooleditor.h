#pragma once
// The dialog that adds one account pool or edits it: UIN, password (masked) and user limit; OK
// hands them to the pool manager and writes the pool file.

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace mervok::pools {
class PoolManager;
}

namespace mervok::console {

class PoolEditor : public QDialog
{
    Q_OBJECT
public:
    // editUin 0 adds a new pool; otherwise the dialog edits that pool.
    PoolEditor(pools::PoolManager &pools, quint32 editUin, QWidget *parent = nullptr);

    QLineEdit *uinEdit() const { return m_uin; }
    QLineEdit *passwordEdit() const { return m_password; }
    QSpinBox *limitEdit() const { return m_limit; }
    // OK's work; false (the dialog stays open) with the reason shown in the dialog.
    bool apply();

    // Opens the dialog modally; true when a pool was added or changed.
    static bool run(pools::PoolManager &pools, quint32 editUin, QWidget *parent);

private:
    void showProblem(const QString &text);

    pools::PoolManager &m_pools;
    quint32 m_editUin;
    QLineEdit *m_uin;
    QLineEdit *m_password;
    QSpinBox *m_limit;
    QLabel *m_problem;
};

} // namespace mervok::console
