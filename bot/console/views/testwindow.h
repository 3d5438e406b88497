#pragma once
// The window "Тест обработки сообщений и команд": one tab per test user, so the operator can try
// the bot offline; closing a tab hides it and closing the last one closes the window.

#include <QDialog>
#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QTabWidget;

namespace mervok::engine {
class Engine;
}

namespace mervok::console {

class PageContext;
class TestChatTab;

class TestWindow : public QDialog
{
    Q_OBJECT
public:
    TestWindow(engine::Engine &engine, QWidget *parent = nullptr);

    // The menu entry "Тестовая отправка сообщений": refused while Commands, Users or Rooms is not
    // open; otherwise the one test window of the main window is shown with all three tabs.
    static TestWindow *open(PageContext &context);

    // Shows every tab again, in the order of the test users.
    void showAllTabs();
    TestChatTab *tab(quint32 uin) const;
    QTabWidget *tabs() const { return m_tabs; }
    int visibleTabCount() const;

    // The timing panel: while shown, the time spent processing each message is written there.
    void setTimingShown(bool shown);
    bool isTimingShown() const;
    QString timingText() const;
    // "Тактовая частота процессора ..." for the monotonic counter of this system.
    static QString frequencyText();

signals:
    // A user link in a message list: the console's user window on that UIN.
    void userLinkActivated(quint32 uin);

private:
    void closeTab(int index);
    void showTabState(TestChatTab *tab);

    engine::Engine &m_engine;
    QTabWidget *m_tabs;
    QList<TestChatTab *> m_all;
    QCheckBox *m_timingToggle;
    QFrame *m_timing;
    QLabel *m_spent;
    QLabel *m_frequency;
};

} // namespace mervok::console
