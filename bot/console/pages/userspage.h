#pragma once
// The "Пользователи" page: the Users table as a grid with its actions, the mass actions and the
// filter panel with its presets and free condition.

#include <functional>
#include <utility>

#include <QList>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace mervok::console {

class PageContext;
class TableModel;

class UsersPage : public QWidget
{
    Q_OBJECT
public:
    explicit UsersPage(PageContext &context, QWidget *parent = nullptr);

    TableModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QMenu *massActions() const { return m_mass; }

    // The preset list "Фильтр:" (index into its entries) and the free condition.
    bool applyPreset(int index);
    bool applyCondition();
    void resetFilter();

    void addUser(bool beforeSelected);
    // The columns a new user's row starts with (its ID apart), for a row added here or imported.
    static QList<std::pair<QString, QVariant>> newUserValues(const QString &today);
    void deleteSelected();
    void setBanOfSelected(bool ban);
    void runMassAction(const QString &column, const QVariant &value);

    // The users as a table file and back ("Импорт" > "XML, ADTG", "Экспорт" > "XML" / "ADTG").
    void importXml();
    void exportFile(const QString &proposed);
    // "Импорт" > "TXT": the window of the import of users from a delimited text file. Unset,
    // onImportDialog lets the operator work in it (exec); tests drive the window in its place.
    void importText();
    std::function<void(class ImportUsersDialog &)> onImportDialog;
    // The file the operator chooses (empty: none); unset, the file dialogs ask. Tests answer here.
    std::function<QString(bool save, const QString &filter, const QString &proposed)> chooseFile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    qint64 selectedRowId() const;
    void refresh();
    void showCount();
    void editSelected();
    QToolButton *transferButton(const QString &name, const QString &text,
                                const QList<std::pair<QString, std::function<void()>>> &entries);
    QString chosenFile(bool save, const QString &filter, const QString &proposed);

    PageContext &m_context;
    TableModel *m_model;
    QTableView *m_grid;
    QMenu *m_mass;
    QWidget *m_filterPanel;
    QComboBox *m_preset;
    QComboBox *m_column;
    QComboBox *m_operator;
    QLineEdit *m_value;
    QLabel *m_count;
};

} // namespace mervok::console
