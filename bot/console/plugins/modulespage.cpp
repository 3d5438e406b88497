#include "modulespage.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bot/plugins/pluginhost.h"

namespace mervok::console {

using Folder = plugins::PluginHost::Folder;

ModulesPage::ModulesPage(plugins::PluginHost &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_folder(new QLabel(this))
    , m_state(new QLabel(this))
    , m_files(new QTreeWidget(this))
    , m_sample(new QLineEdit(this))
    , m_result(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);

    auto *folder = new QGroupBox(QStringLiteral("Папка модулей"), this);
    auto *folderLayout = new QVBoxLayout(folder);
    m_folder->setObjectName(QStringLiteral("lbModulesFolder"));
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folder->setWordWrap(true);
    folderLayout->addWidget(m_folder);
    m_files->setObjectName(QStringLiteral("lvModules"));
    m_files->setRootIsDecorated(false);
    m_files->setHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Назначение"), QStringLiteral("Размер")});
    m_files->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_files->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    folderLayout->addWidget(m_files);
    auto *buttons = new QHBoxLayout;
    auto *reread = new QPushButton(QStringLiteral("Обновить"), folder);
    reread->setObjectName(QStringLiteral("btRefreshModules"));
    connect(reread, &QPushButton::clicked, this, &ModulesPage::refresh);
    buttons->addStretch(1);
    buttons->addWidget(reread);
    folderLayout->addLayout(buttons);
    layout->addWidget(folder, 1);

    auto *filter = new QGroupBox(QStringLiteral("Фильтр сообщений чата"), this);
    auto *form = new QFormLayout(filter);
    m_state->setObjectName(QStringLiteral("lbFilterModuleState"));
    m_state->setWordWrap(true);
    form->addRow(m_state);
    m_sample->setObjectName(QStringLiteral("eModuleSample"));
    m_sample->setPlaceholderText(QStringLiteral("Строка чата для проверки"));
    auto *trial = new QPushButton(QStringLiteral("Проверить"), filter);
    trial->setObjectName(QStringLiteral("btTryModule"));
    connect(trial, &QPushButton::clicked, this, &ModulesPage::tryFilter);
    connect(m_sample, &QLineEdit::returnPressed, this, &ModulesPage::tryFilter);
    auto *row = new QHBoxLayout;
    row->addWidget(m_sample, 1);
    row->addWidget(trial);
    form->addRow(QStringLiteral("Проверка:"), row);
    m_result->setObjectName(QStringLiteral("lbModuleResult"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Результат:"), m_result);
    layout->addWidget(filter);

    refresh();
}

void ModulesPage::refresh()
{
    const QString path = m_host.folderPath(Folder::Modules);
    m_folder->setText(QDir::toNativeSeparators(path));
    m_files->clear();
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files, QDir::Name);
    const QString filterFile = plugins::PluginHost::filterModuleFile();
    for (const QFileInfo &file : files) {
        auto *item = new QTreeWidgetItem(m_files);
        item->setText(0, file.fileName());
        item->setText(1, file.fileName().compare(filterFile, Qt::CaseInsensitive) == 0
                             ? QStringLiteral("Фильтр сообщений чата (после фильтра слов)")
                             : QStringLiteral("Модуль (вызывается плагинами и скриптами)"));
        item->setText(2, QLocale().formattedDataSize(file.size()));
    }
    if (files.isEmpty())
        new QTreeWidgetItem(m_files, {QStringLiteral("(папка пуста)")});
    const bool present = m_host.filterModuleExists();
    m_state->setText(present ? QStringLiteral("Модуль %1 найден: каждая строка чата проходит через него после фильтра слов.")
                                   .arg(filterFile)
                             : QStringLiteral("Модуль %1 не найден: строки чата проходят только фильтр слов.")
                                   .arg(filterFile));
    m_sample->setEnabled(present);
    m_result->clear();
}

void ModulesPage::tryFilter()
{
    if (!m_host.filterModuleExists()) {
        m_result->setText(QStringLiteral("Модуль не найден."));
        return;
    }
    const QString text = m_sample->text();
    const QString out = m_host.runFilterModule(text);
    m_result->setText(out == text ? out + QStringLiteral("  (без изменений)") : out);
}

} // namespace mervok::console
