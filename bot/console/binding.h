#pragma once
// One control's tie to the place its value lives; the five kinds say where that is and when it is
// stored. A binding keeps no value of its own: it reads the storage and writes edits straight back.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace mervok::console {

enum class BindingKind {
    Profile,      // a column of the active Settings row; stored when the row is posted
    Command,      // a column of the active Commands row; posted by "Сохранить изменения" and shutdown
    Grid,         // a table shown as a grid; edits go straight into the table
    SettingsFile, // a key of Settings.ini; written at shutdown, by the explicit and the automatic save
    ListEditor,   // rows of a list file; written at shutdown and by the explicit save
};

class Binding : public QObject
{
    Q_OBJECT
public:
    Binding(BindingKind kind, QWidget *control);

    BindingKind kind() const { return m_kind; }
    QWidget *control() const { return m_control; }
    // Shows the stored value (after start-up, after another profile became active).
    virtual void load() = 0;

signals:
    // The operator's edit reached the storage (or was refused: stored false).
    void edited(bool stored);

private:
    BindingKind m_kind;
    QPointer<QWidget> m_control;
};

} // namespace mervok::console
