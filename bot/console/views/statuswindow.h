#pragma once
// The status window: the accounts' status, X-status with its text and "Шарик дня рождения";
// OK puts them on every online pool, or connects when none is online.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace mervok::pools {
class PoolManager;
}

namespace mervok::console {

class StatusWindow : public QDialog
{
    Q_OBJECT
public:
    explicit StatusWindow(pools::PoolManager &pools, QWidget *parent = nullptr);

    QComboBox *statusBox() const { return m_status; }
    QComboBox *xStatusBox() const { return m_xStatus; }
    QLineEdit *xStatusText() const { return m_xText; }
    QCheckBox *birthday() const { return m_birthday; }
    QPushButton *disconnectButton() const { return m_disconnect; }

    // OK: the choice goes to the pool manager, which applies it.
    void applyChoice();

    // Opens the window modally over parent.
    static void run(pools::PoolManager &pools, QWidget *parent);

private:
    void showOnline(bool anyOnline);

    pools::PoolManager &m_pools;
    QComboBox *m_status;
    QComboBox *m_xStatus;
    QLineEdit *m_xText;
    QCheckBox *m_birthday;
    QPushButton *m_disconnect;
};

} // namespace mervok::console
