#pragma once
// The editor of the field edit commands (Resources/CustomCommands.ini): for a chosen Users column
// its command word and whether the command is available.

#include <QGroupBox>

#include "bot/commands/fieldeditcommands.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace mervok::console {

class PageContext;

class FieldCommandEditor : public QGroupBox
{
    Q_OBJECT
public:
    explicit FieldCommandEditor(PageContext &context, QWidget *parent = nullptr);

    // Reads the file and the Users columns again (each time the page is shown).
    void refresh();
    // Shows the line of the column (appending its initial line when it has none yet).
    void selectColumn(const QString &column);
    // Replaces the chosen column's line by what the editor shows and writes the file.
    bool save();

    QComboBox *columns() const { return m_columns; }
    QCheckBox *available() const { return m_available; }
    QLineEdit *word() const { return m_word; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString filePath() const;

    PageContext &m_context;
    commands::FieldEditCommands m_commands;
    QComboBox *m_columns;
    QCheckBox *m_available;
    QLineEdit *m_word;
    QPushButton *m_save;
};

} // namespace mervok::console
