#include "groupswindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "bot/store/database.h"
#include "bot/store/table.h"
#include "../pagecontext.h"
#include "../prompter.h"
#include "../tablemodel.h"
#include "tablepageactions.h"

namespace mervok::console {

GroupsWindow::GroupsWindow(PageContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_model(new TableModel(*context.database, QStringLiteral("Groups"), this))
    , m_grid(new QTableView)
{
    setObjectName(QStringLiteral("GroupsForm"));
    setWindowTitle(QStringLiteral("Управление группами"));
    resize(860, 420);
    m_grid->setObjectName(QStringLiteral("dbgGroups"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    TablePageActions::fitCaptions(*m_grid);

    auto *add = new QPushButton(QStringLiteral("Добавить группу"));
    add->setObjectName(QStringLiteral("btnAddGroup"));
    auto *remove = new QPushButton(QStringLiteral("Удалить группу"));
    remove->setObjectName(QStringLiteral("btnDeleteGroup"));
    connect(add, &QPushButton::clicked, this, [this] {
        if (store::Table *t = m_context.table(QStringLiteral("Groups")); t && t->isOpen()) {
            const qint64 keep = t->currentRowId();
            t->append({{QStringLiteral("GName"), QStringLiteral("Новая группа")},
                       {QStringLiteral("GSymbol"), QString()},
                       {QStringLiteral("GDiscreption"), QString()},
                       {QStringLiteral("Icon"), 0}});
            if (keep)
                t->setCurrentRowId(keep);
            m_model->refresh();
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        store::Table *t = m_context.table(QStringLiteral("Groups"));
        const QModelIndex i = m_grid->currentIndex();
        if (t && i.isValid())
            TablePageActions::deleteRow(this, *m_context.prompter, *t, m_model->rowIdAt(i.row()),
                                        QStringLiteral("Вы действительно хотите удалить группу?"));
        m_model->refresh();
    });
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close);
    close->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch(1);
    row->addWidget(close);
    auto *col = new QVBoxLayout(this);
    col->addWidget(m_grid, 1);
    col->addLayout(row);
}

} // namespace mervok::console
