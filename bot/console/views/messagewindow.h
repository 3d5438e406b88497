#pragma once
// The window "Сообщение": the operator's own message to one user, sent through a chosen account
// or the account that serves the user.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace mervok::console {

class PageContext;

class MessageWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MessageWindow(PageContext &context, QWidget *parent = nullptr);

    // The main window's one message window, shown with that UIN (0: UIN and text emptied).
    static MessageWindow *open(PageContext &context, quint32 uin = 0);

    void setUin(quint32 uin);
    // "Отправить": nothing while the text or the UIN is empty.
    bool send();
    // The account UINs offered under "Отправитель:", read afresh each time the window is shown.
    void refreshSenders();

    QLineEdit *uinEdit() const { return m_uin; }
    QPlainTextEdit *textEdit() const { return m_text; }
    QComboBox *senders() const { return m_sender; }
    // The private templates; choosing one inserts its content at the cursor.
    QListWidget *templates() const { return m_templates; }
    void insertTemplate(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildTemplates();

    PageContext &m_context;
    QLineEdit *m_uin;
    QPlainTextEdit *m_text;
    QComboBox *m_sender;
    QListWidget *m_templates;
    QCheckBox *m_sendByEnter;
    QCheckBox *m_closeAfterSend;
};

} // namespace mervok::console
