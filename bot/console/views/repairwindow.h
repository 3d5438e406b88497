#pragma once
// The repair dialog of an error-list entry: the entry's text with the command or profile fields
// it names ("ec", "dc", "ei" links), or the items of a drop-down list to choose the default from
// ("cbii" links); "Исправить" stores the choice and takes the entry off the list.

#include <optional>

#include <QDialog>
#include <QList>
#include <QPointer>

#include "bot/diagnostics/diagnosticsservice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace mervok::console {

class RepairWindow : public QDialog
{
    Q_OBJECT
public:
    // Null when the link names nothing to repair (an unknown field, a list that is gone).
    static RepairWindow *create(diagnostics::DiagnosticsService &diagnostics, const QString &href, QWidget *window);

    QList<QLineEdit *> fields() const { return m_edits; }
    QListWidget *items() const { return m_items; }
    // "Исправить"; false with the reason shown when nothing could be stored.
    bool apply();

private:
    RepairWindow(diagnostics::DiagnosticsService &diagnostics, int row, QWidget *parent);
    void build(const QString &header, const QString &entry);

    diagnostics::DiagnosticsService &m_diagnostics;
    int m_row;
    std::optional<diagnostics::DiagnosticsService::RepairDialog> m_dialog;
    QPointer<QComboBox> m_list;
    QList<QLineEdit *> m_edits;
    QListWidget *m_items = nullptr;
    QLabel *m_problem = nullptr;
};

} // namespace mervok::console
