#pragma once
// "Быстрые действия": which replies carry their numbered menu of actions (the room card, a received
// private message, the user card for users and for moderators). Each switch belongs to the feature
// whose reply it shapes; a feature the bot runs without leaves its switch out.

#include <QWidget>

namespace mervok::console {

class PageContext;

class QuickActionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit QuickActionsPage(PageContext &context, QWidget *parent = nullptr);
};

} // namespace mervok::console
