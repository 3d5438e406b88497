#pragma once
// The catalogue of the window's pages: each feature registers its sub-pages here (id, main page,
// caption, factory), so the main window builds its pages without knowing any of them.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace mervok::console {

class PageContext;

struct PageRegistration
{
    QString id;       // stable, ASCII: object name of the page and name of its screenshot
    QString mainPage; // one of PageRegistry::mainPages()
    QString caption;  // the sub-page's caption as the operator reads it
    std::function<QWidget *(PageContext &)> create;
    // Position among the sub-pages of the main page; by default the designed order of the captions.
    int order = -1;
};

class PageRegistry
{
public:
    // "Меню" first: it is not a page, choosing it opens the main menu.
    static const QStringList &mainPages();
    static QString menuPage();
    // The designed order of the sub-page captions of one main page.
    static QStringList designedOrder(const QString &mainPage);

    // False (and nothing added) for an unknown main page or an id already taken.
    bool add(PageRegistration page);
    // The sub-pages of a main page in their order.
    QList<PageRegistration> subPages(const QString &mainPage) const;
    const PageRegistration *find(const QString &id) const;
    int size() const { return int(m_pages.size()); }

private:
    QList<PageRegistration> m_pages;
};

} // namespace mervok::console
