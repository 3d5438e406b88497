#pragma once
// "Модули": the libraries of the Modules folder, which of them the word filter calls, and a trial
// of the filter module on a line the operator types.

#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace mervok::plugins {
class PluginHost;
}

namespace mervok::console {

class ModulesPage : public QWidget
{
    Q_OBJECT
public:
    explicit ModulesPage(plugins::PluginHost &host, QWidget *parent = nullptr);

    // Reads the folder again.
    void refresh();

private:
    void tryFilter();

    plugins::PluginHost &m_host;
    QLabel *m_folder;
    QLabel *m_state;
    QTreeWidget *m_files;
    QLineEdit *m_sample;
    QLabel *m_result;
};

} // namespace mervok::console
