#include "bot/plugins/plugintext.h"

#include <cstring>

#include <QStringDecoder>
#include <QStringEncoder>

#include "mervokplugin.h"

namespace mervok::plugins {

QByteArray toPluginText(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    // An embedded NUL would end the text early on the other side.
    bytes.replace('\0', '?');
    return bytes;
}

QString fromPluginText(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

QString fromPluginText(const char *bytes)
{
    return bytes == nullptr ? QString() : fromPluginText(QByteArray(bytes, qsizetype(std::strlen(bytes))));
}

AnswerSlot::~AnswerSlot()
{
    if (m_slot != nullptr && mervok_string_length(m_slot) > 0)
        mervok_string_free(m_slot);
}

std::optional<QString> AnswerSlot::take()
{
    char *held = std::exchange(m_slot, nullptr);
    if (held == nullptr)
        return QString();
    // The allocator never makes an empty string (the empty text is NULL), so a length of 0 means
    // the block is not one of its strings.
    const size_t length = mervok_string_length(held);
    if (length == 0)
        return std::nullopt;
    const QString text = fromPluginText(QByteArray(held, qsizetype(length)));
    mervok_string_free(held);
    return text;
}

} // namespace mervok::plugins
