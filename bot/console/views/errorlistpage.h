#pragma once
// The sub-page "Ошибки": the error list line by line with its pictures and repair links, its
// caption on the tab, the message box of a double-click, and the check action.

#include <functional>

#include <QWidget>

class QListView;

namespace mervok::diagnostics {
class ErrorList;
}

namespace mervok::console {

class LineModel;
class MarkupDelegate;

class ErrorListPage : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        // The link handler: runs the repair an href names (and the check after it).
        std::function<void(const QString &href)> repair;
        // "Проверка бота на наличие ошибок".
        std::function<void()> check;
        // What a double-click shows.
        std::function<void(const QString &text)> show;
    };

    ErrorListPage(diagnostics::ErrorList &list, Actions actions, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    // The link of a line activated as a click on it would.
    void activateLink(const QString &href);
    void showEntry(int row);

signals:
    // The tab caption changed ("Ошибки" or "Ошибки (n)").
    void captionChanged(const QString &caption);

private:
    void setTabCaption(const QString &caption);

    diagnostics::ErrorList &m_errors;
    Actions m_actions;
    LineModel *m_model;
    QListView *m_list;
    MarkupDelegate *m_delegate;
};

} // namespace mervok::console
