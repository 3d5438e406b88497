#pragma once
// The "База данных" page: the seven tables with their column and row counts, each switched on or
// off, exported to a table file, imported from one, upgraded on its own.

#include <functional>

#include <QWidget>

class QAction;
class QTreeWidget;

namespace mervok::console {

class PageContext;

class DatabasePage : public QWidget
{
    Q_OBJECT
public:
    explicit DatabasePage(PageContext &context, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QAction *action(const QString &text) const;

    // The file the operator chooses (empty: none). Tests answer in place of the dialog.
    enum class Dialog { Open, Save };
    std::function<QString(Dialog, const QString &filter, const QString &proposed)> chooseFile;

    void switchOn();
    void switchOff();
    void importTable();
    void exportTable();
    void upgradeTable();
    // Called with the upgrade window after the table's upgrade, before it closes (tests look at it).
    std::function<void(class UpgradeWindow &)> observeUpgrade;
    void refresh();

    // Adds the import window of users and the upgrade window to the screenshots (once).
    static void addScreenshots();

    // The captions of the rows, in order.
    static const QStringList &captions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int selectedRow() const;
    void log(const QString &line);

    PageContext &m_context;
    QTreeWidget *m_list;
};

} // namespace mervok::console
