#pragma once
// One HTTP GET of the rates table, waited for while the event loop keeps running.

#include <optional>

#include <QString>
#include <QUrl>

namespace mervok::valuta {

// The body as text (its charset when the server names one, else UTF-8 or Windows-1251), or
// nothing on any failure: no connection, an HTTP error status, a time-out, not an HTTP address.
std::optional<QString> fetchText(const QUrl &address, int timeoutMilliseconds);

} // namespace mervok::valuta
