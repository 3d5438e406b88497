// One small plug-in, built many times with different definitions, for the host's tests: every
// answer kind, and the ways a plug-in can misbehave (it throws, answers with a block the shared
// allocator did not make, leaves NULL, crashes, lacks exports).

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <QFile>

#include "pluginkit.h"

using mervok::plugins::fromCp1251;
using mervok::plugins::setAnswer;

#define TP_ANSWERS 0     // answers as its kind does
#define TP_THROWS 1      // every functional export throws
#define TP_FOREIGN 2     // answers with a block the shared allocator did not make
#define TP_LEAVES_NULL 3 // leaves the slot as the host passed it; ExecuteDLL gives NULL
#define TP_CRASHES 4     // writes to an address nothing is mapped at

namespace {

// A text placed inside a bigger block, so that reading the allocator's header before it stays
// inside memory of this library.
char g_foreignBlock[64] = {};

[[maybe_unused]] char *foreignText()
{
    char *text = g_foreignBlock + 32;
    std::strcpy(text, "chuzhoy");
    return text;
}

[[noreturn, maybe_unused]] void failHard()
{
    throw std::runtime_error("the test plug-in fails on purpose");
}

[[maybe_unused]] void crash()
{
    // An address no process maps (not null, which the sanitizers would report before the fault).
    volatile std::uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int *>(nowhere) = 1;
}

void answer(char **slot, const QString &text)
{
#if TP_BEHAVIOUR == TP_THROWS
    (void)slot;
    (void)text;
    failHard();
#elif TP_BEHAVIOUR == TP_FOREIGN
    (void)text;
    *slot = foreignText();
#elif TP_BEHAVIOUR == TP_LEAVES_NULL
    (void)slot;
    (void)text;
#elif TP_BEHAVIOUR == TP_CRASHES
    (void)slot;
    (void)text;
    crash();
#else
    setAnswer(slot, text);
#endif
}

QString parameterLine()
{
    QFile file(mervok::plugins::libraryFolder() + u'/' + QStringLiteral(TP_BASENAME) + QStringLiteral(".dat"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<нет файла>");
    const QStringList lines = mervok::plugins::splitLines(mervok::plugins::decodeFileText(file.readAll()));
    return lines.value(0);
}

} // namespace

#ifdef TP_NULL_INFO
extern "C" MERVOK_PLUGIN_EXPORT const char *PluginName(void)
{
    return nullptr;
}
extern "C" MERVOK_PLUGIN_EXPORT const char *PluginCmd(void)
{
    return nullptr;
}
extern "C" MERVOK_PLUGIN_EXPORT const char *PluginType(void)
{
    return nullptr;
}
#else
#ifndef TP_NO_NAME
MERVOK_PLUGIN_INFO(PluginName, TP_NAME)
#endif
MERVOK_PLUGIN_INFO(PluginCmd, TP_CMD)
MERVOK_PLUGIN_INFO(PluginType, TP_TYPE)
#endif
MERVOK_PLUGIN_INFO(PluginCore, TP_CORE)
MERVOK_PLUGIN_INFO(PluginVersion, "9.9")
MERVOK_PLUGIN_INFO(PluginAuthor, "Испытатель")
MERVOK_PLUGIN_INFO(PluginDiscreption, "Плагин для проверки хоста.")

extern "C" MERVOK_PLUGIN_EXPORT void PluginText(char **slot)
{
    const QString text = QStringLiteral(TP_ANSWER);
    answer(slot, text == u"<параметр>" ? QStringLiteral("Параметр: ") + parameterLine() : text);
}

extern "C" MERVOK_PLUGIN_EXPORT void command(const char *parameter, char **slot)
{
    answer(slot, QStringLiteral("Эхо: ") + fromCp1251(parameter));
}

extern "C" MERVOK_PLUGIN_EXPORT void PluginExec(MervokMainWindow *)
{
#if TP_BEHAVIOUR == TP_THROWS
    failHard();
#else
    QFile mark(mervok::plugins::libraryFolder() + u'/' + QStringLiteral(TP_BASENAME) + QStringLiteral(".exec"));
    mark.open(QIODevice::WriteOnly);
#endif
}

#ifndef TP_NO_INIT
extern "C" MERVOK_PLUGIN_EXPORT void MERVOK_STDCALL InitPlugin(MervokApplication *) {}
#endif

// A game that answers with the move itself, so a test decides the result the host receives.
extern "C" MERVOK_PLUGIN_EXPORT void MERVOK_STDCALL RunGame(char **result, const char *message, uint32_t,
                                                            const char *playerInfo)
{
    const QString move = fromCp1251(message);
    answer(result,
           move == QStringLiteral(MERVOK_GAME_START) ? QStringLiteral("Старт ") + fromCp1251(playerInfo) : move);
}

extern "C" MERVOK_PLUGIN_EXPORT uint16_t *MERVOK_STDCALL ExecuteDLL(const uint16_t *text)
{
#if TP_BEHAVIOUR == TP_THROWS
    (void)text;
    failHard();
#elif TP_BEHAVIOUR == TP_FOREIGN
    (void)text;
    static uint16_t block[32] = {};
    block[16] = u'x';
    return block + 16;
#elif TP_BEHAVIOUR == TP_LEAVES_NULL
    (void)text;
    return nullptr;
#elif TP_BEHAVIOUR == TP_CRASHES
    (void)text;
    crash();
    return nullptr;
#else
    const QString upper = QString::fromUtf16(reinterpret_cast<const char16_t *>(text)).toUpper();
    return mervok_text16_new(reinterpret_cast<const uint16_t *>(upper.utf16()), size_t(upper.size()));
#endif
}
