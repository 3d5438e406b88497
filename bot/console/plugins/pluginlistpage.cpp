#include "pluginlistpage.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/console/tablemodel.h"
#include "bot/engine/consoleoptions.h"
#include "bot/engine/engine.h"
#include "pluginaccessdialog.h"
#include "pluginlistmodel.h"

namespace mervok::console {

using Folder = plugins::PluginHost::Folder;

PluginListPage::PluginListPage(PageContext &context, plugins::PluginHost &host, Folder list, QWidget *parent)
    : QWidget(parent), m_context(context), m_host(host), m_list(list), m_model(new PluginListModel(host, list, this)),
      m_view(new QTableView), m_description(new QLabel)
{
    const bool games = list == Folder::Games;
    setObjectName(games ? QStringLiteral("GamesPage") : QStringLiteral("PluginsPage"));

    auto *enabled =
        new QCheckBox(games ? QStringLiteral("Сервис включен") : QStringLiteral("Обрабатывать команды плагинов"));
    enabled->setObjectName(games ? QStringLiteral("chAVGames") : QStringLiteral("CheckBoxPlgCmd"));
    engine::Engine *engine = context.engine;
    enabled->setChecked(games ? host.gamesEnabled() : engine && engine->consoleOptions().pluginCommands);
    connect(enabled, &QCheckBox::toggled, this, [this, games, engine](bool on) {
        if (games)
            m_host.setGamesEnabled(on);
        else if (engine)
            engine->consoleOptions().pluginCommands = on;
    });

    m_view->setObjectName(games ? QStringLiteral("lvGames") : QStringLiteral("PluginList"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    if (!games)
        m_view->setColumnHidden(m_model->columnOf(PluginListModel::Description), true);
    // Every column as wide as its caption and texts; the last takes the rest.
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->horizontalHeader()->setSectionResizeMode(m_model->columnCount() - 1, QHeaderView::Stretch);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PluginListPage::showDescription);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PluginListPage::showDescription);

    m_description->setObjectName(QStringLiteral("lPluginDescription"));
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(m_description->fontMetrics().height() * 3);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *buttons = new QHBoxLayout;
    const auto setState = [this](bool on) {
        const int row = selectedRow();
        m_host.setEnabled(m_list, row, on);
        selectRow(row);
    };
    buttons->addWidget(
        addButton(QStringLiteral("btnEnable"), QStringLiteral("Включить"), [setState] { setState(true); }));
    buttons->addWidget(
        addButton(QStringLiteral("btnDisable"), QStringLiteral("Выключить"), [setState] { setState(false); }));
    buttons->addWidget(addButton(QStringLiteral("btnUnload"), QStringLiteral("Выгрузить"),
                                 [this] { m_host.removeRow(m_list, selectedRow()); }));
    buttons->addWidget(addButton(QStringLiteral("btnDeleteFile"), QStringLiteral("Удалить файл"), [this] {
        const int row = selectedRow();
        if (row < 0 || !m_context.prompter->ask(this, QStringLiteral("Предупреждение"),
                                                QStringLiteral("Вы действительно хотите удалить файл с диска?")))
            return;
        QString error;
        if (!m_host.deleteFile(m_list, row, &error))
            m_context.prompter->warn(this, QString(), error);
    }));
    buttons->addWidget(
        addButton(QStringLiteral("btnSettings"), QStringLiteral("Настройка"), [this] { showSettings(); }));
    if (!games) {
        buttons->addWidget(addButton(QStringLiteral("btnAccess"), QStringLiteral("Доступ"), [this] { editAccess(); }));
        // No address of an add-on page is known here: the folder the libraries go into is opened.
        buttons->addWidget(addButton(QStringLiteral("btnDownload"), QStringLiteral("Загрузить"), [this] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_host.folderPath(Folder::Plugins)));
        }));
    }
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(enabled);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_description);
    layout->addLayout(buttons);
    showDescription();
}

QPushButton *PluginListPage::addButton(const QString &name, const QString &caption, const std::function<void()> &action)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, action);
    m_buttons << button;
    return button;
}

QPushButton *PluginListPage::button(const QString &objectName) const
{
    for (QPushButton *b : m_buttons) {
        if (b->objectName() == objectName)
            return b;
    }
    return nullptr;
}

int PluginListPage::selectedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void PluginListPage::selectRow(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        m_view->setCurrentIndex(m_model->index(row, 0));
}

void PluginListPage::showDescription()
{
    const QList<plugins::PluginRow> &rows = m_list == Folder::Games ? m_host.games() : m_host.plugins();
    const int row = selectedRow();
    if (row < 0 || row >= rows.size()) {
        m_description->clear();
        return;
    }
    QString text = rows[row].description;
    if (rows[row].state == plugins::PluginState::Incompatible)
        text += QStringLiteral("\nНесовместимая версия, плагин не поддерживается, обновите его!");
    m_description->setText(text);
}

void PluginListPage::showSettings()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString noSettings = QStringLiteral("У плагина нет настроек");
    if (m_list == Folder::Games) {
        if (!m_host.games()[row].enabled())
            return;
        const QString answer =
            m_host.gameCall(m_host.games()[row].file, plugins::PluginHost::GameAction::ShowForm, QString(), 0);
        if (!answer.isEmpty())
            m_context.prompter->inform(this, answer);
        return;
    }
    if (m_host.showSettings(m_list, row) == plugins::PluginHost::SettingsResult::NoSettings)
        m_context.prompter->inform(this, noSettings);
}

QStringList PluginListPage::groupNames() const
{
    QStringList names;
    if (!m_context.database)
        return names;
    TableModel groups(*m_context.database, QStringLiteral("Groups"));
    const int column = groups.columnOf(QStringLiteral("GName"));
    for (int i = 0; column >= 0 && i < groups.rowCount(); ++i)
        names << groups.data(groups.index(i, column), Qt::DisplayRole).toString();
    return names;
}

void PluginListPage::editAccess()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_host.plugins().size())
        return;
    const plugins::PluginRow &plugin = m_host.plugins()[row];
    if (plugin.state == plugins::PluginState::Incompatible) {
        m_context.prompter->warn(this, QString(),
                                 QStringLiteral("Изменять настройки неподдерживаемого плагина нельзя!"));
        return;
    }
    PluginAccessDialog dialog(plugin.command, groupNames(), plugin.groups, *m_context.prompter, this);
    if (dialog.exec() == QDialog::Accepted)
        m_host.setAccess(row, dialog.command(), dialog.selectedGroups());
    selectRow(row);
}

} // namespace mervok::console
