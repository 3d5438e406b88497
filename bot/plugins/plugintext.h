#pragma once
// Texts as they cross to and from a plug-in library: Windows-1251 bytes on the plug-in's side,
// and the answer slot that starts empty and is released with the shared allocator.

#include <optional>

#include <QByteArray>
#include <QString>

namespace mervok::plugins {

// Windows-1251 bytes of a text; characters outside the code page become "?".
QByteArray toPluginText(const QString &text);

// The text of NUL-terminated Windows-1251 bytes; NULL is the empty text.
QString fromPluginText(const char *bytes);
QString fromPluginText(const QByteArray &bytes);

// The host's answer slot of PluginText, `command` and RunGame: NULL (the empty text) until the
// plug-in assigns a string made by the shared allocator; released with mervok_string_free.
class AnswerSlot
{
public:
    AnswerSlot() = default;
    ~AnswerSlot();
    AnswerSlot(const AnswerSlot &) = delete;
    AnswerSlot &operator=(const AnswerSlot &) = delete;

    char **address() { return &m_slot; }

    // The answer, and the slot empty again. Nothing when the slot holds a pointer the shared
    // allocator did not make: the plug-in broke the contract, and such a block is never freed
    // here (it would corrupt the heap).
    std::optional<QString> take();

private:
    char *m_slot = nullptr;
};

} // namespace mervok::plugins
