#include "listeditor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controlvalue.h"
#include "listaccess.h"

namespace mervok::console {

ListEditor::ListEditor(std::unique_ptr<ListAccess> access, const QString &name, const QString &fieldsTitle,
                       Buttons buttons, QWidget *parent)
    : QWidget(parent)
    , m_access(std::move(access))
    , m_list(new QTreeWidget)
    , m_fieldsBox(new QGroupBox(fieldsTitle))
    , m_fields(new QFormLayout(m_fieldsBox))
{
    setObjectName(name + QStringLiteral("Editor"));
    m_list->setObjectName(name);
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels(m_access->headers());
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumHeight(140);
    m_fields->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_fields->setHorizontalSpacing(14);
    m_fields->setVerticalSpacing(7);

    struct ButtonInfo
    {
        Button kind;
        const char *text;
        const char *objectName;
    };
    // Mnemonics as a desktop program has them; the captions read the same without them.
    static const ButtonInfo buttonInfos[] = {{Add, "&Добавить", "btnAdd"},     {Save, "&Сохранить", "btnSave"},
                                 {Delete, "&Удалить", "btnDelete"}, {Clear, "&Очистить", "btnClear"},
                                 {Move, "Вы&ше", "btnUp"},          {Move, "Ни&же", "btnDown"}};
    auto *row = new QHBoxLayout;
    for (const ButtonInfo &s : buttonInfos) {
        if (!buttons.testFlag(s.kind))
            continue;
        auto *b = new QPushButton(QString::fromUtf8(s.text));
        b->setObjectName(name + QLatin1String(s.objectName));
        b->setAutoDefault(false);
        row->addWidget(b);
        m_buttons.append(b);
        const bool down = s.kind == Move && m_byKind.contains(Move);
        m_byKind.insert(down ? MoveDown : s.kind, b);
        connect(b, &QPushButton::clicked, this, [this, kind = s.kind, down] {
            switch (kind) {
            case Add: addRow(); break;
            case Save: saveRow(); break;
            case Delete: deleteRow(); break;
            case Clear: clearRows(); break;
            case Move: moveRow(down ? 1 : -1); break;
            }
        });
    }
    row->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list, 1);
    column->addWidget(m_fieldsBox);
    column->addLayout(row);

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        showRow(currentRow());
        updateButtons();
    });
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!m_filling && column == 0 && m_access->flagIndex() >= 0)
            setFlag(m_list->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    reload();
}

ListEditor::~ListEditor() = default;

void ListEditor::addField(const QString &label, QWidget *field, const QVariant &value)
{
    if (label.isEmpty())
        m_fields->addRow(field);
    else
        m_fields->addRow(label, field);
    ControlValue::write(field, value);
    m_fieldWidgets.append(field);
    fixTabOrder();
    if (currentRow() >= 0)
        showRow(currentRow());
}

void ListEditor::addField(QWidget *field, const QVariant &value)
{
    addField(QString(), field, value);
}

QPushButton *ListEditor::button(Button which) const
{
    return m_byKind.value(which);
}

QPushButton *ListEditor::downButton() const
{
    return m_byKind.value(MoveDown);
}

int ListEditor::currentRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void ListEditor::setCurrentRow(int row)
{
    m_list->setCurrentItem(m_list->topLevelItem(row));
}

QVariantList ListEditor::fieldValues() const
{
    QVariantList values;
    for (const QWidget *field : m_fieldWidgets)
        values.append(ControlValue::read(field));
    return values;
}

void ListEditor::showRow(int row)
{
    if (row < 0 || row >= m_access->count())
        return;
    const QVariantList values = m_access->values(row);
    for (int i = 0; i < m_fieldWidgets.size() && i < values.size(); ++i)
        ControlValue::write(m_fieldWidgets.at(i), values.at(i));
}

bool ListEditor::addRow()
{
    const int at = m_access->count();
    if (!m_access->insert(at, fieldValues()))
        return false;
    reload();
    setCurrentRow(at);
    emit changed();
    return true;
}

bool ListEditor::saveRow()
{
    const int row = currentRow();
    if (row < 0 || !m_access->replace(row, fieldValues()))
        return false;
    reload();
    setCurrentRow(row);
    emit changed();
    return true;
}

bool ListEditor::deleteRow()
{
    const int row = currentRow();
    if (row < 0)
        return false;
    m_access->remove(row);
    reload();
    setCurrentRow(qMin(row, m_access->count() - 1));
    emit changed();
    return true;
}

bool ListEditor::clearRows()
{
    if (m_access->count() == 0)
        return false;
    m_access->clear();
    reload();
    emit changed();
    return true;
}

bool ListEditor::moveRow(int delta)
{
    const int row = currentRow();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= m_access->count())
        return false;
    m_access->move(row, to);
    reload();
    setCurrentRow(to);
    emit changed();
    return true;
}

void ListEditor::setFlag(int row, bool on)
{
    const int flag = m_access->flagIndex();
    if (row < 0 || row >= m_access->count() || flag < 0)
        return;
    QVariantList values = m_access->values(row);
    if (flag >= values.size() || values.at(flag).toBool() == on)
        return;
    values[flag] = on;
    if (!m_access->replace(row, values))
        return;
    if (row == currentRow())
        showRow(row);
    emit changed();
}

void ListEditor::reload()
{
    const int keep = currentRow();
    m_filling = true;
    m_list->clear();
    const int flag = m_access->flagIndex();
    for (int row = 0; row < m_access->count(); ++row) {
        auto *item = new QTreeWidgetItem(m_list, m_access->cells(row));
        if (flag >= 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, m_access->values(row).value(flag).toBool() ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
    // Columns as wide as their texts and captions, so that no heading is cut; long texts stay
    // for the last column, which takes the rest of the width.
    for (int c = 0; c + 1 < m_list->columnCount(); ++c) {
        m_list->resizeColumnToContents(c);
        m_list->setColumnWidth(c, qMin(m_list->columnWidth(c) + 12, 280));
    }
    if (keep >= 0 && keep < m_access->count())
        setCurrentRow(keep);
    updateButtons();
}

void ListEditor::updateButtons()
{
    const int row = currentRow();
    const int n = m_access->count();
    for (QPushButton *b : std::as_const(m_buttons)) {
        const QString name = b->objectName();
        if (name.endsWith(QLatin1String("btnSave")) || name.endsWith(QLatin1String("btnDelete")))
            b->setEnabled(row >= 0);
        else if (name.endsWith(QLatin1String("btnClear")))
            b->setEnabled(n > 0);
        else if (name.endsWith(QLatin1String("btnUp")))
            b->setEnabled(row > 0);
        else if (name.endsWith(QLatin1String("btnDown")))
            b->setEnabled(row >= 0 && row < n - 1);
    }
}

void ListEditor::fixTabOrder()
{
    // The list, then the row's fields top to bottom, then the buttons left to right: the order the
    // operator reads them in, whatever order the page created them in.
    QWidget *previous = m_list;
    for (QWidget *w : std::as_const(m_fieldWidgets)) {
        setTabOrder(previous, w);
        previous = w;
    }
    for (QPushButton *b : std::as_const(m_buttons)) {
        setTabOrder(previous, b);
        previous = b;
    }
}

} // namespace mervok::console
