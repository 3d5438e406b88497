#pragma once
// The strip at the top of a skinned window: the "Меню" drop-down, a gap, and one tab-style entry
// per main page; it switches the pages while a skin hides the page control's own tabs.

#include <QWidget>

class QLabel;
class QMenu;
class QTabBar;
class QToolButton;

namespace mervok::console {

class TitleStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TitleStrip(QWidget *parent = nullptr);

    void setMenu(QMenu *menu);
    // The main pages after "Меню", in their order.
    void setPages(const QStringList &captions);
    void setCurrentPage(int index);
    int currentPage() const;
    void setTitle(const QString &title);
    QTabBar *tabBar() const { return m_tabs; }
    QToolButton *menuButton() const { return m_menuButton; }

signals:
    void pageChosen(int index);

private:
    QToolButton *m_menuButton;
    QTabBar *m_tabs;
    QLabel *m_title;
};

} // namespace mervok::console
