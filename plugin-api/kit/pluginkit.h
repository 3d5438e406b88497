#pragma once
// What every plug-in needs inside its library: Windows-1251 texts, answer slots, the pause that
// keeps the host's event loop running, the folders a plug-in works in, and exports that never
// let an exception through.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "mervokplugin.h"

namespace mervok::plugins {

// Windows-1251 bytes of the text; characters outside the code page become "?".
QByteArray toCp1251(const QString &text);

// The text of Windows-1251 bytes; NULL gives the empty text.
QString fromCp1251(const char *bytes);

// Text files written by the bot are UTF-8; files brought from a Windows installation are
// Windows-1251. Valid UTF-8 (a leading BOM dropped) is read as such, anything else as 1251.
QString decodeFileText(const QByteArray &bytes);

// Lines of a text; CR LF, LF and a lone CR each end a line; a final break adds no empty line.
QStringList splitLines(const QString &text);

// Replaces the content of a host's answer slot with the text in Windows-1251.
void setAnswer(char **slot, const QString &text);

// Waits while the calling thread's events keep being handled.
void pause(int milliseconds);

// The file this plug-in library was loaded from, and its folder (Plugins or Games).
QString libraryFilePath();
QString libraryFolder();

// The bot's data folder: the folder above the one the library was loaded from.
QString botFolder();

// A text owned by the library for as long as it is loaded; empty if it cannot be made.
const char *staticText(QByteArray &storage, const QString &text) noexcept;

// Runs the body of an export; nothing thrown inside ever reaches the host.
template <typename Body>
void guarded(Body &&body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

} // namespace mervok::plugins

// Defines one information export returning a fixed Windows-1251 text.
#define MERVOK_PLUGIN_INFO(exportName, text)                                                                        \
    extern "C" MERVOK_PLUGIN_EXPORT const char *exportName(void)                                                   \
    {                                                                                                              \
        static QByteArray storage;                                                                                 \
        return ::mervok::plugins::staticText(storage, QStringLiteral(text));                                       \
    }
