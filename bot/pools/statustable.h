#pragma once
// The statuses and X-statuses offered in the status window: their captions and the codes given
// to the ICQ client.

#include <QString>
#include <QStringList>

namespace mervok::pools {

class StatusTable
{
public:
    // Combined with the status code at login: the WebAware flags, or the code used with it off
    // (also the code of every reconnect).
    static constexpr quint32 kWebAwareOn = 0x00030000;
    static constexpr quint32 kWebAwareOff = 0x10000000;

    static int statusCount();
    static QString statusCaption(int index);
    // StatusCodeOf; an index outside the table gives the code of "В сети".
    static quint32 statusCodeOf(int index);
    static QStringList statusCaptions();

    static int xStatusCount();
    // "Нет" is number 0.
    static QString xStatusCaption(int number);
    static QStringList xStatusCaptions();
};

} // namespace mervok::pools
