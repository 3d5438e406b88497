#pragma once
// The operator's ready texts ("Шаблоны"): offered beside the chat console's send box and in the
// message window; kept in Templates.dat, one list-view line per template.

#include <QList>
#include <QObject>
#include <QString>

#include "bot/engine/service.h"

namespace mervok::engine {

struct MessageTemplate
{
    QString name;
    QString content; // line breaks as "<br>"
    bool chat = false;    // offered beside the chat console's send box
    bool privateMessage = false; // offered in the message window

    bool operator==(const MessageTemplate &) const = default;
};

class TemplateList : public QObject, public Service
{
    Q_OBJECT
public:
    static QString fileName() { return QStringLiteral("Templates.dat"); }

    QString name() const override { return QStringLiteral("templates"); }
    // Registers Templates.dat with the list files and reads it.
    void start(Engine &engine) override;

    const QList<MessageTemplate> &rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }

    // The editor's "OK": into an existing row, or a new last row when row is outside the list.
    void store(int row, const MessageTemplate &item);
    bool remove(int row);
    void clear();

    // The templates offered in one place, in list order.
    QList<MessageTemplate> chatTemplates() const;
    QList<MessageTemplate> privateTemplates() const;

    // A missing or unreadable file leaves the list unchanged and returns false.
    bool load(const QString &path);
    bool save(const QString &path) const;

    // Content as kept ("<br>") to the text an editor shows, and back.
    static QString toEditorText(const QString &content);
    static QString fromEditorText(const QString &text);

signals:
    // After every change of the list, so both offered lists are rebuilt.
    void changed();

private:
    QList<MessageTemplate> m_rows;
};

} // namespace mervok::engine
