#pragma once
// The console tab "Опросы": the poll list with its green (active) and red (inactive) marks, the
// poll's name box for renaming, and the editor of the chosen poll: its question, its options with
// their counts, and the switches of the poll dialog. A view of the poll service: each change of
// the list is written at once; the poll itself when "Сохранить опрос" is pressed.
//
// Depends on: the poll service (bot/polls), the page context (its prompter).

#include <QWidget>

#include "bot/polls/pollfile.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace mervok::polls {
class PollService;
}

namespace mervok::console {

class PageContext;
class PageRegistry;

// The tab under "Сервисы", and its shot with a poll open in the editor.
void registerPollsPage(PageRegistry &pages);

class PollsPage : public QWidget
{
    Q_OBJECT
public:
    PollsPage(PageContext &context, polls::PollService &polls, QWidget *parent = nullptr);

    // The actions of the buttons, for the window's tests as much as for the buttons.
    void addPoll();
    void removePoll();
    void setActive(bool active);
    void openPoll();
    void savePoll();
    void renamePoll();
    void addOption();
    void removeOption();
    void changeVotes(int delta);
    int currentPoll() const;
    void selectPoll(int index);

private:
    void fillList();
    void fillOptions();
    void updateButtons();

    PageContext &m_context;
    polls::PollService &m_polls;
    QTreeWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_question = nullptr;
    QTreeWidget *m_options = nullptr;
    QLineEdit *m_optionText = nullptr;
    QPushButton *m_save = nullptr;
    int m_editing = -1; // the poll in the editor
    polls::Poll m_poll;
};

} // namespace mervok::console
