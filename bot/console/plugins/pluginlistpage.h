#pragma once
// The tabs "Плагины" and "Игры" of "Сервисы": the plug-in host's list with its switch, the
// selected row's description, and the operator's actions on the rows.

#include <QWidget>

#include "bot/plugins/pluginhost.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace mervok::console {

class PageContext;
class PluginListModel;

class PluginListPage : public QWidget
{
    Q_OBJECT
public:
    PluginListPage(PageContext &context, plugins::PluginHost &host, plugins::PluginHost::Folder list,
                   QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    int selectedRow() const;
    void selectRow(int row);
    QPushButton *button(const QString &objectName) const;

    // "Доступ": the dialog "Настройки плагина" for the selected row.
    void editAccess();
    // The names of the Groups table, in table order.
    QStringList groupNames() const;

private:
    void showDescription();
    void showSettings();
    QPushButton *addButton(const QString &name, const QString &caption, const std::function<void()> &action);

    PageContext &m_context;
    plugins::PluginHost &m_host;
    plugins::PluginHost::Folder m_list;
    PluginListModel *m_model;
    QTableView *m_view;
    QLabel *m_description;
    QList<QPushButton *> m_buttons;
};

} // namespace mervok::console
