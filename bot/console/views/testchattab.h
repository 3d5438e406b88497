#pragma once
// One tab of the test window: the operator writes as one test user (UIN 1, 2 or 3), sees the
// bot's replies with their mark-up, connects and disconnects the user and tries command words.

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mervok::engine {
class Engine;
}

namespace mervok::console {

class MarkupView;

class TestChatTab : public QWidget
{
    Q_OBJECT
public:
    TestChatTab(engine::Engine &engine, quint32 uin, QWidget *parent = nullptr);

    quint32 uin() const { return m_uin; }
    QString name() const;

    // Sends the text box as the test user, as Enter or the send button do.
    void send();
    // Sends a text at once, as the quick-command menu does.
    void sendText(const QString &text);
    // Reads again whether the test user has a Users row and the command words of the profile.
    void refresh();

    MarkupView *messages() const { return m_messages; }
    QPlainTextEdit *input() const { return m_input; }

    // The pictures of a connected and a disconnected test user.
    static int statePicture(bool connected);

signals:
    // Nanoseconds spent processing the last message.
    void processed(qint64 nanoseconds);
    void userLinkActivated(quint32 uin);
    void stateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasUsersRow();
    void showState();
    void insertAtCursor(const QString &text);

    engine::Engine &m_engine;
    quint32 m_uin;
    bool m_hasRow = false;
    QLabel *m_statePicture;
    QLabel *m_stateText;
    QLabel *m_uinLabel;
    QPushButton *m_connect;
    QPushButton *m_disconnect;
    QPushButton *m_deleteFromDb;
    MarkupView *m_messages;
    QListWidget *m_commands;
    QPlainTextEdit *m_input;
    QCheckBox *m_ctrlEnter;
    QToolButton *m_quick;
    QPushButton *m_send;
};

} // namespace mervok::console
