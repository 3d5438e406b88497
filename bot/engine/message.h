#pragma once
// One incoming message as the pipeline's stages see it.

#include <QPointer>
#include <QString>

#include "bot/icq/icqclient.h"

namespace mervok::engine {

struct Message
{
    QPointer<icq::IcqClient> account; // the receiving account; null from the test window
    QString text;                     // stages may change it (repeat, cut, filter)
    quint32 uin = 0;                  // the sender
    QString uinText;                  // the sender's UIN as it arrived, in decimal
    bool registered = false;          // the sender has a Users row
};

} // namespace mervok::engine
