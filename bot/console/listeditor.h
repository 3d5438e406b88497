#pragma once
// An editor of a list of rows the engine holds: the list with an optional check box per row, the
// fields of one row below it, and the buttons that add, change, delete, clear and move rows.

#include <memory>

#include <QHash>
#include <QWidget>

class QFormLayout;
class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace mervok::console {

class ListAccess;

class ListEditor : public QWidget
{
    Q_OBJECT
public:
    enum Button { Add = 1, Save = 2, Delete = 4, Clear = 8, Move = 16 };
    Q_DECLARE_FLAGS(Buttons, Button)

    // name is the list's object name; fieldsTitle the title of the row's fields.
    ListEditor(std::unique_ptr<ListAccess> access, const QString &name, const QString &fieldsTitle,
               Buttons buttons = Buttons(Add | Save | Delete | Clear | Move), QWidget *parent = nullptr);
    ~ListEditor() override;

    // A field of the row, in the order of the access's values; value is what it shows for a new row.
    void addField(const QString &label, QWidget *field, const QVariant &value);
    void addField(QWidget *field, const QVariant &value);

    QTreeWidget *list() const { return m_list; }
    // The button of an action; for Move the one that moves up.
    QPushButton *button(Button which) const;
    QPushButton *downButton() const;
    int currentRow() const;
    void setCurrentRow(int row);

    // The operator's actions; each returns whether the list changed.
    bool addRow();
    bool saveRow();
    bool deleteRow();
    bool clearRows();
    bool moveRow(int delta);

    // Shows the list as its owner holds it now.
    void reload();

signals:
    // A change reached the list.
    void changed();

private:
    QVariantList fieldValues() const;
    void showRow(int row);
    void setFlag(int row, bool on);
    void fixTabOrder();
    void updateButtons();

    static constexpr int MoveDown = Move << 1;

    std::unique_ptr<ListAccess> m_access;
    QTreeWidget *m_list;
    QGroupBox *m_fieldsBox;
    QFormLayout *m_fields;
    QList<QWidget *> m_fieldWidgets;
    QList<QPushButton *> m_buttons;
    QHash<int, QPushButton *> m_byKind;
    bool m_filling = false;
};

} // namespace mervok::console

Q_DECLARE_OPERATORS_FOR_FLAGS(mervok::console::ListEditor::Buttons)
