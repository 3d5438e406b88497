#include "bot/engine/templatelist.h"

#include "bot/engine/engine.h"
#include "bot/store/listfiles.h"
#include "bot/store/listfiles.h"
#include "bot/store/listviewfile.h"

namespace mervok::engine {

namespace {

const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

store::ListViewFile fileFormat()
{
    // name = content ¦ chat ¦ private ¦, no enabled flag.
    return store::ListViewFile(3, false);
}

} // namespace

void TemplateList::start(Engine &engine)
{
    store::ListFiles &files = engine.listFiles();
    files.addShared(
        fileName(), [this](const QString &path) { return load(path); },
        [this](const QString &path) { return save(path); });
    // The start-up has read the other list files already.
    files.loadFile(fileName());
}

void TemplateList::store(int row, const MessageTemplate &item)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row] = item;
    else
        m_rows.append(item);
    emit changed();
}

bool TemplateList::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_rows.removeAt(row);
    emit changed();
    return true;
}

void TemplateList::clear()
{
    m_rows.clear();
    emit changed();
}

QList<MessageTemplate> TemplateList::chatTemplates() const
{
    QList<MessageTemplate> out;
    for (const MessageTemplate &t : m_rows) {
        if (t.chat)
            out.append(t);
    }
    return out;
}

QList<MessageTemplate> TemplateList::privateTemplates() const
{
    QList<MessageTemplate> out;
    for (const MessageTemplate &t : m_rows) {
        if (t.privateMessage)
            out.append(t);
    }
    return out;
}

bool TemplateList::load(const QString &path)
{
    const auto rows = fileFormat().read(path);
    if (!rows)
        return false;
    m_rows.clear();
    for (const store::ListViewFile::Row &row : *rows) {
        m_rows.append({row.cells.value(0), row.cells.value(1), row.cells.value(2).trimmed() == kYes,
                       row.cells.value(3).trimmed() == kYes});
    }
    emit changed();
    return true;
}

bool TemplateList::save(const QString &path) const
{
    QList<store::ListViewFile::Row> rows;
    for (const MessageTemplate &t : m_rows)
        rows.append({{t.name, t.content, t.chat ? kYes : kNo, t.privateMessage ? kYes : kNo}, true});
    return fileFormat().write(path, rows);
}

QString TemplateList::toEditorText(const QString &content)
{
    QString text = content;
    return text.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
}

QString TemplateList::fromEditorText(const QString &text)
{
    // A line break would end the template's line in the file, so each one is kept as "<br>".
    QString content = text;
    content.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    content.replace(u'\n', QStringLiteral("<br>"));
    content.replace(u'\r', QStringLiteral("<br>"));
    return content;
}

} // namespace mervok::engine
