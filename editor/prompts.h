#pragma once
// The questions and messages the editor puts to the operator: message boxes and file dialogs.
// Tests and the screenshot mode replace them so that nothing waits for a click.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace mervok::editor {

class Prompts
{
public:
    virtual ~Prompts();

    virtual void message(QWidget *parent, QMessageBox::Icon icon, const QString &text);
    // An existing script to open, or empty when the operator cancels.
    virtual QString openFileName(QWidget *parent, const QString &folder);
    // A file name to save under, or empty when the operator cancels.
    virtual QString saveFileName(QWidget *parent, const QString &suggestion);
    // Whether to save unsaved changes first: Save, Discard or Cancel.
    virtual QMessageBox::StandardButton askToSave(QWidget *parent, const QString &fileName);
};

} // namespace mervok::editor
