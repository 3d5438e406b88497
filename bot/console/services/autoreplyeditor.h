#pragma once
// The modal auto-reply editor: command words, a plain answer or a script file, and the two
// switches. The auto-reply page sets the mode and the row before it shows the dialog.

#include <QDialog>

#include "bot/engine/autoreply.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace mervok::services {
class AutoReplyService;
}

namespace mervok::console {

class Prompter;

class AutoReplyEditor : public QDialog
{
    Q_OBJECT
public:
    AutoReplyEditor(services::AutoReplyService &service, Prompter *prompter, QWidget *parent = nullptr);

    // "ADD" or "EDIT", and the row an edit changes.
    QString ARMode = QStringLiteral("ADD");
    int ARIndex = -1;

    // The caption, the default button and the fields for ARMode; done each time the dialog shows.
    void applyMode();
    // Fills the fields from an entry, as "Редактировать" does.
    void fillFrom(const engine::AutoReply &entry);
    // The default button: stores the entry and closes; false (dialog stays) when it was refused.
    bool confirm();

    QLineEdit *commandField() const { return m_command; }
    QLineEdit *answerField() const { return m_answer; }
    QLineEdit *fileField() const { return m_file; }
    QRadioButton *answerChoice() const { return m_answerChoice; }
    QRadioButton *scriptChoice() const { return m_scriptChoice; }
    QCheckBox *enabledCheck() const { return m_enabled; }
    QCheckBox *inChatOnlyCheck() const { return m_inChatOnly; }
    QPushButton *defaultButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateChoice();
    void editScript();

    services::AutoReplyService &m_service;
    Prompter *m_prompter;
    QLineEdit *m_command;
    QRadioButton *m_answerChoice;
    QLineEdit *m_answer;
    QRadioButton *m_scriptChoice;
    QLineEdit *m_file;
    QToolButton *m_browse;
    QToolButton *m_editScript;
    QCheckBox *m_enabled;
    QCheckBox *m_inChatOnly;
    QPushButton *m_ok;
};

} // namespace mervok::console
