#include "templatemodel.h"

#include "bot/engine/templatelist.h"

namespace mervok::console {

TemplateModel::TemplateModel(engine::TemplateList &templates, QObject *parent)
    : QAbstractTableModel(parent)
    , m_templates(templates)
{
    // Every change may move rows, so the table is read again as a whole; the list is short.
    connect(&templates, &engine::TemplateList::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int TemplateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_templates.size();
}

int TemplateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant TemplateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_templates.size())
        return {};
    const engine::MessageTemplate &t = m_templates.rows().at(index.row());
    const auto yesNo = [](bool on) { return on ? QStringLiteral("Да") : QStringLiteral("Нет"); };
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return t.name;
        case 1: return t.content;
        case 2: return yesNo(t.chat);
        case 3: return yesNo(t.privateMessage);
        }
    }
    if (role == Qt::ToolTipRole && index.column() == 1) {
        // Tool tips guess at mark-up; the content is shown escaped, its breaks as lines.
        QString shown = t.content;
        shown.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
        return QStringLiteral("<qt>") + shown.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))
               + QStringLiteral("</qt>");
    }
    return {};
}

QVariant TemplateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers = {QStringLiteral("Название"), QStringLiteral("Содержимое"),
                                        QStringLiteral("Чат"), QStringLiteral("Приват")};
    return headers.value(section);
}

} // namespace mervok::console
