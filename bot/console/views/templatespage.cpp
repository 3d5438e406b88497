#include "templatespage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/engine/templatelist.h"
#include "templateeditor.h"
#include "templatemodel.h"

namespace mervok::console {

TemplatesPage::TemplatesPage(PageContext &context, engine::TemplateList &templates, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_templates(templates)
    , m_table(new QTableView)
{
    m_runEditor = [this](int row) { TemplateEditor::run(m_templates, row, *m_context.prompter, this); };

    m_table->setObjectName(QStringLiteral("lvTemplates"));
    m_table->setModel(new TemplateModel(templates, m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->resizeSection(0, 180);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->resizeSection(2, 60);
    m_table->horizontalHeader()->resizeSection(3, 60);

    auto button = [](const QString &text, const QString &name) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        return b;
    };
    QPushButton *add = button(QStringLiteral("Добавить"), QStringLiteral("btnAddTemplate"));
    QPushButton *edit = button(QStringLiteral("Редактировать"), QStringLiteral("btnEditTemplate"));
    QPushButton *remove = button(QStringLiteral("Удалить"), QStringLiteral("btnDeleteTemplate"));
    QPushButton *clear = button(QStringLiteral("Очистить"), QStringLiteral("btnClearTemplates"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &TemplatesPage::addTemplate);
    connect(edit, &QPushButton::clicked, this, &TemplatesPage::editSelected);
    connect(remove, &QPushButton::clicked, this, &TemplatesPage::removeSelected);
    connect(clear, &QPushButton::clicked, this, &TemplatesPage::clearAfterAsking);
    connect(m_table, &QTableView::doubleClicked, this, &TemplatesPage::editSelected);
}

int TemplatesPage::selectedRow() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() && m_table->selectionModel()->isRowSelected(current.row(), {}) ? current.row() : -1;
}

void TemplatesPage::addTemplate()
{
    m_runEditor(-1);
}

void TemplatesPage::editSelected()
{
    // Without a chosen row there is nothing to edit; the editor would silently create one.
    const int row = selectedRow();
    if (row < 0)
        return;
    m_runEditor(row);
    // The list was read again after the change; keep the operator on the row he edited.
    if (row < m_templates.size())
        m_table->selectRow(row);
}

bool TemplatesPage::removeSelected()
{
    return m_templates.remove(selectedRow());
}

bool TemplatesPage::clearAfterAsking()
{
    if (!m_context.prompter->ask(this, QStringLiteral("Предупреждение"),
                                 QStringLiteral("Вы действительно хотите удалить все шаблоны?")))
        return false;
    m_templates.clear();
    return true;
}

} // namespace mervok::console
