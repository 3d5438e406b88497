#pragma once
// The console page of the chat's room options: the sending mode of chat lines and its period,
// the console's display form, the greetings and the room entry, the exit notices, the room list
// and user list forms, room creation (price, forbidden name parts), the room card's menu, the
// automatic kick warning and the room icon list. A view of the rooms service: every change
// takes effect at once.
//
// Depends on: the rooms service (bot/rooms), the page context.

#include <QWidget>

namespace mervok::rooms {
class RoomService;
}

namespace mervok::console {

class PageContext;

class RoomOptionsPage : public QWidget
{
    Q_OBJECT
public:
    RoomOptionsPage(PageContext &context, rooms::RoomService &rooms, QWidget *parent = nullptr);
};

} // namespace mervok::console
