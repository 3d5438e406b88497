#pragma once
// "Настройки плагина": the command word of a plug-in and the user groups allowed to use it.

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace mervok::console {

class Prompter;

class PluginAccessDialog : public QDialog
{
    Q_OBJECT
public:
    // groups: every group of the Groups table; allowed: the row's groups as stored ("A,B,").
    PluginAccessDialog(const QString &command, const QStringList &groups, const QString &allowed, Prompter &prompter,
                       QWidget *parent = nullptr);

    QString command() const;
    QStringList selectedGroups() const;
    void setAllChecked(bool on);

    void accept() override;

private:
    Prompter &m_prompter;
    QLineEdit *m_command;
    QListWidget *m_groups;
};

} // namespace mervok::console
