// The exports of the rates plug-in. Its one setting, the address of the rates table, lives in
// valuta.ini beside the library, so the operator can point it at another source.

#include <type_traits>

#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTime>

#include "pluginkit.h"
#include "ratesfetch.h"
#include "ratestable.h"

using mervok::plugins::guarded;
using mervok::plugins::setAnswer;

namespace {

const QString kFailure = QStringLiteral("Не удалось получить информацию.");
const QString kAddressKey = QStringLiteral("Rates/Address");
constexpr int kTimeoutMilliseconds = 15000;
constexpr int kPauseMilliseconds = 400;

QString settingsPath()
{
    return mervok::plugins::libraryFolder() + QStringLiteral("/valuta.ini");
}

// A first run leaves a settings file that shows the operator where the address goes.
void writeSettingsTemplate(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("; Адрес таблицы курсов валют (HTTP, текст CSV)\r\n"
                              "[Rates]\r\n"
                              "Address=\r\n")
                   .toUtf8());
    file.commit();
}

QUrl ratesAddress()
{
    const QString path = settingsPath();
    if (!QFile::exists(path))
        writeSettingsTemplate(path);
    QSettings settings(path, QSettings::IniFormat);
    return QUrl(settings.value(kAddressKey).toString().trimmed());
}

QString ratesAnswer()
{
    const std::optional<QString> table = mervok::valuta::fetchText(ratesAddress(), kTimeoutMilliseconds);
    if (!table)
        return kFailure;
    mervok::plugins::pause(kPauseMilliseconds);
    const std::optional<mervok::valuta::Rates> rates = mervok::valuta::parseRatesTable(*table);
    if (!rates)
        return kFailure;
    // The established form of this answer breaks its lines with LF followed by CR.
    const QString lineBreak = QStringLiteral("\n\r");
    return QStringLiteral("Курс валют на ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) +
           QStringLiteral(": ") + lineBreak + lineBreak + QStringLiteral("  Доллар США: ") + rates->dollar +
           lineBreak + QStringLiteral("  Евро: ") + rates->euro + lineBreak +
           QStringLiteral("  Английский фунт стерлингов: ") + rates->pound;
}

} // namespace

MERVOK_PLUGIN_INFO(PluginType, MERVOK_KIND_REPLY)
MERVOK_PLUGIN_INFO(PluginCore, "1")
MERVOK_PLUGIN_INFO(PluginName, "Курс валют")
MERVOK_PLUGIN_INFO(PluginVersion, "1.0.1")
MERVOK_PLUGIN_INFO(PluginAuthor, "Dovra Software")
MERVOK_PLUGIN_INFO(PluginDiscreption, "Курс валют: Доллар США, Евро, Английский фунт стерлингов.")
MERVOK_PLUGIN_INFO(PluginCmd, "!курс")

extern "C" MERVOK_PLUGIN_EXPORT void PluginText(char **answer)
{
    if (answer == nullptr)
        return;
    guarded([&] {
        QString text;
        try {
            text = ratesAnswer();
        } catch (...) {
            text = kFailure;
        }
        setAnswer(answer, text);
    });
}

static_assert(std::is_same_v<decltype(&PluginName), MervokInfoFunction>);
static_assert(std::is_same_v<decltype(&PluginText), MervokPluginTextFunction>);
