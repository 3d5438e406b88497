#pragma once
// The error list of the report page: one line of light mark-up per error, warning or conflict,
// the entry count and the caption of the error tab. The window shows it and listens to its signals.

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include "bot/diagnostics/errorsource.h"

namespace mervok::diagnostics {

// Entry kinds, the first argument of addError.
namespace entryKind {
inline constexpr int error = 0;
inline constexpr int warning = 1;
inline constexpr int conflict = 2;
inline constexpr int critical = 911;
inline constexpr int runtime = -1;   // a run-time failure, stamped with date and time
inline constexpr int exception = -2; // written like an error
} // namespace entryKind

class ErrorList : public QObject
{
    Q_OBJECT
public:
    using NowFunction = std::function<QDateTime()>;

    explicit ErrorList(NowFunction now = {}, QObject *parent = nullptr);

    // The line an entry of that kind becomes; an unknown kind is written like an error.
    static QString formatLine(int kind, const QString &text, const ErrorSource &source, const QDateTime &now);

    // AddError: appends the line; the entry count becomes the number of lines.
    void addError(int kind, const QString &text, const ErrorSource &source = {});

    QStringList lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    QString line(int row) const { return m_lines.value(row); }
    int count() const { return m_count; }

    // The start of a check: no lines, count 0.
    void reset();
    // A repaired entry leaves the list; the caption then shows the remaining lines.
    bool removeLine(int row);
    // The row of the first line that links to href, -1 when none does.
    int rowOfLink(const QString &href) const;

    // "Ошибки" with a count of 0, "Ошибки (n)" otherwise. Set by the check and by repairs.
    QString tabCaption() const { return m_caption; }
    void updateCaption();

    // While on, every run-time entry (kind -1) brings the error tab forward with a sound.
    void setDebugMode(bool on) { m_debugMode = on; }
    bool debugMode() const { return m_debugMode; }
    // Asks the window to bring the error tab forward (the check does when it found something).
    void requestErrorTab() { emit errorTabRequested(); }

    // The targets of the line's links, in order.
    static QStringList links(const QString &line);
    // What a double-click shows: the line without mark-up, link labels and kind labels.
    static QString plainText(const QString &line);

signals:
    void lineAdded(int row, const QString &line);
    void lineRemoved(int row);
    void cleared();
    void captionChanged(const QString &caption);
    void errorTabRequested();
    void soundRequested(const QString &fileName);

private:
    NowFunction m_now;
    QStringList m_lines;
    int m_count = 0;
    QString m_caption = QStringLiteral("Ошибки");
    bool m_debugMode = false;
};

} // namespace mervok::diagnostics
