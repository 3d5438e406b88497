#include "bot/engine/statistics.h"

namespace mervok::engine {

void Statistics::addIncomingMessage()
{
    ++m_counters.incomingMessages;
    emit chartPoint(Series::IncomingMessages);
}

void Statistics::addOutgoingMessage()
{
    ++m_counters.outgoingMessages;
    emit chartPoint(Series::OutgoingMessages);
}

void Statistics::reset()
{
    m_counters = Counters{};
    emit countersChanged();
}

} // namespace mervok::engine
