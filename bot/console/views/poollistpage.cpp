#include "poollistpage.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "bot/console/imagelist.h"
#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/pools/poollistmodel.h"
#include "bot/pools/poolmanager.h"
#include "pooleditor.h"
#include "pooltoolbar.h"

namespace mervok::console {

namespace {

// The pool model as the list shows it: the row's picture beside the UIN, pictures as the headers
// of the count columns.
class PoolRows : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DecorationRole && index.column() == pools::PoolListModel::UinColumn)
            return PoolToolBar::picture(QIdentityProxyModel::data(index, pools::PoolListModel::PictureRole).toInt());
        if (role == Qt::TextAlignmentRole && index.column() != pools::PoolListModel::UinColumn)
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return section == pools::PoolListModel::UinColumn ? QStringLiteral("UIN") : QVariant();
        case Qt::DecorationRole:
            if (section == pools::PoolListModel::UsersColumn)
                return ImageList::instance().pixmap(ImageList::User);
            if (section == pools::PoolListModel::LimitColumn)
                return ImageList::instance().pixmap(ImageList::Warning);
            return {};
        case Qt::ToolTipRole:
            if (section == pools::PoolListModel::UsersColumn)
                return QStringLiteral("Пользователей в комнатах");
            if (section == pools::PoolListModel::LimitColumn)
                return QStringLiteral("Лимит пользователей");
            return {};
        default:
            return {};
        }
    }
};

} // namespace

PoolListPage::PoolListPage(PageContext &context, pools::PoolManager &pools, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_pools(pools)
    , m_list(new QTableView)
    , m_actions(new QToolBar)
    , m_poolBar(new PoolToolBar(pools))
{
    auto *rows = new PoolRows(this);
    rows->setSourceModel(new pools::PoolListModel(pools, rows));
    m_list->setObjectName(QStringLiteral("lvPools"));
    m_list->setModel(rows);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->resizeSection(1, 90);
    m_list->horizontalHeader()->resizeSection(2, 90);
    connect(m_list, &QTableView::doubleClicked, this, [this] { editPool(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PoolListPage::updateActions);
    connect(&pools, &pools::PoolManager::rowChanged, this, &PoolListPage::updateActions);
    connect(&pools, &pools::PoolManager::poolsChanged, this, &PoolListPage::updateActions);
    // The page lives as long as the window: the pool manager's messages to the operator show here.
    connect(&pools, &pools::PoolManager::consoleMessage, this,
            [this](const QString &text) { m_context.prompter->inform(m_context.window, text); });

    m_actions->setObjectName(QStringLiteral("tbPoolList"));
    m_actions->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto act = [this](const char *name, const QString &text, void (PoolListPage::*slot)()) {
        QAction *a = m_actions->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    act("aPoolAdd", QStringLiteral("Добавить"), &PoolListPage::addPool);
    act("aPoolEdit", QStringLiteral("Редактировать"), &PoolListPage::editPool);
    act("aPoolDelete", QStringLiteral("Удалить"), &PoolListPage::deletePool);
    m_actions->addSeparator();
    act("aPoolImport", QStringLiteral("Импортировать из текстового файла"), &PoolListPage::importPools);
    m_actions->addSeparator();
    act("aPoolToggle", QStringLiteral("Подключить"), &PoolListPage::toggleSelected);

    auto *poolsCaption = new QLabel(QStringLiteral("Пулы:"));
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(poolsCaption);
    barRow->addWidget(m_poolBar, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_actions);
    layout->addWidget(m_list, 1);
    layout->addLayout(barRow);
    updateActions();
}

quint32 PoolListPage::selectedUin() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_pools.poolCount())
        return 0;
    return m_pools.row(rows.first().row()).uin;
}

void PoolListPage::updateActions()
{
    const quint32 uin = selectedUin();
    const int i = uin ? m_pools.indexOf(uin) : -1;
    for (const char *name : {"aPoolEdit", "aPoolDelete", "aPoolToggle"})
        if (QAction *a = m_actions->findChild<QAction *>(QLatin1String(name)))
            a->setEnabled(i >= 0);
    if (QAction *toggle = m_actions->findChild<QAction *>(QStringLiteral("aPoolToggle")))
        toggle->setText(i >= 0 && m_pools.row(i).picture == pools::PoolManager::kPictureOnline
                            ? QStringLiteral("Отключить")
                            : QStringLiteral("Подключить"));
}

void PoolListPage::addPool()
{
    if (PoolEditor::run(m_pools, 0, window()))
        m_list->selectRow(m_pools.poolCount() - 1);
}

void PoolListPage::editPool()
{
    if (const quint32 uin = selectedUin())
        PoolEditor::run(m_pools, uin, window());
}

void PoolListPage::deletePool()
{
    const quint32 uin = selectedUin();
    if (!uin
        || !m_context.prompter->ask(window(), QStringLiteral("Предупреждение"),
                                    QStringLiteral("Удалить пул ") + QString::number(uin) + u'?'))
        return;
    m_pools.deletePool(uin);
    QString error;
    if (!m_pools.savePools(&error) && !error.isEmpty())
        m_context.prompter->warn(window(), QString(), error);
}

void PoolListPage::importPools()
{
    const QString path = QFileDialog::getOpenFileName(window(), QStringLiteral("Импортировать из текстового файла"),
                                                      m_context.dataDir, QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    if (!path.isEmpty())
        importFrom(path);
}

void PoolListPage::importFrom(const QString &path)
{
    // The manager's message reaches the operator through consoleMessage.
    m_pools.importFromTextFile(path);
}

void PoolListPage::toggleSelected()
{
    if (const quint32 uin = selectedUin())
        m_pools.toggleFromToolbar(uin);
    updateActions();
}

} // namespace mervok::console
