#pragma once
// The administration window: the main pages and their sub-pages built from the registrations,
// the "Меню" entry and the title-bar strip, the status bar, and the window's size and place.

#include <QMainWindow>
#include <QStringList>

class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;

namespace mervok::console {

class MenuRegistry;
class PageContext;
class PageRegistry;
class TitleStrip;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(PageContext &context, const PageRegistry &pages, const MenuRegistry &menu, QWidget *parent = nullptr);

    static QString windowTitleText();

    // With a skin the page tabs hide and the title-bar strip switches the pages.
    void setSkinned(bool skinned);
    bool isSkinned() const { return m_skinned; }
    // While starting the page tabs are hidden and "Настройки" is shown.
    void setStartingUp(bool starting);

    // Main pages after "Меню", in order, and the sub-page ids of each.
    QStringList mainPageCaptions() const;
    QStringList subPageIds(const QString &mainPage) const;
    bool showMainPage(const QString &caption);
    bool showSubPage(const QString &id);
    QString currentMainPage() const;
    QWidget *page(const QString &id) const;

    QMenu *mainMenu() const { return m_menu; }
    QTabWidget *pageControl() const { return m_pages; }
    TitleStrip *titleStrip() const { return m_strip; }
    void setStatusText(const QString &text);

    // Size and place from section "MainForm" of the settings file, and back into it.
    void restorePlacement();
    void storePlacement();

signals:
    void closing();
    // The window was shown for the first time in this run.
    void firstShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildMainPage(const QString &caption);
    void buildMenu(const MenuRegistry &menu);
    void openMenuFromTab();

    PageContext &m_context;
    const PageRegistry &m_registry;
    QTabWidget *m_pages;
    TitleStrip *m_strip;
    QMenu *m_menu;
    QLabel *m_status;
    bool m_skinned = false;
    bool m_startingUp = false;
    bool m_shownBefore = false;
    int m_lastPage = 1;
    struct SubPage
    {
        QString id;
        QString mainPage;
        QWidget *widget;
        QWidget *container; // the tab widget or stack that holds it
        int indexInContainer;
    };
    QList<SubPage> m_subPages;
};

} // namespace mervok::console
