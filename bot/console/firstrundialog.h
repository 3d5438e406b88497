#pragma once
// The first run: a data folder whose pool list has no account with a password cannot connect, so
// the window asks for the account, its password and the server before anything else.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mervok::console {

class FirstRunDialog : public QDialog
{
    Q_OBJECT
public:
    struct Answer
    {
        quint32 uin = 0;
        QString password;
        QString host;
        quint16 port = 5190;
        QString serverAddress() const { return host + u':' + QString::number(port); }
    };

    // Starts from the server the settings hold and the account of the pool list, if any.
    FirstRunDialog(const Answer &start, QWidget *parent = nullptr);

    Answer answer() const;
    // The connect button: a number, a password and a host are there.
    bool canConnect() const;

    QLineEdit *uinEdit() const { return m_uin; }
    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *hostEdit() const { return m_host; }
    QSpinBox *portEdit() const { return m_port; }
    QPushButton *connectButton() const { return m_connect; }

private:
    void updateButton();

    QLineEdit *m_uin = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QPushButton *m_connect = nullptr;
};

} // namespace mervok::console
