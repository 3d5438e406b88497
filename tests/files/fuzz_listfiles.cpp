// Feeds arbitrary bytes to the settings-file and list-file readers: they must never crash, and
// whatever they read must write back and read again unchanged.

#include <cstdlib>

#include <QByteArray>

#include "bot/store/barfile.h"
#include "bot/store/inifile.h"
#include "bot/store/listviewfile.h"
#include "bot/store/settingsini.h"
#include "bot/store/textfile.h"

using namespace mervok::store;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QString text = decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    IniFile ini;
    ini.parse(text);
    const QString once = ini.toText();
    IniFile again;
    again.parse(once);
    if (again.toText() != once)
        std::abort();

    SettingsIni settings;
    settings.loadText(text);
    for (const SettingsIni::Key &k : SettingsIni::knownKeys()) {
        (void)settings.intValue(k.section, k.key);
        (void)settings.boolValue(k.section, k.key);
    }
    SettingsIni reread;
    reread.loadText(settings.toText());
    for (const SettingsIni::Key &k : SettingsIni::knownKeys()) {
        if (reread.value(k.section, k.key) != settings.value(k.section, k.key))
            std::abort();
    }

    const int shape = size > 0 ? data[0] % 5 : 0;
    const ListViewFile format(shape, size > 1 && (data[1] & 1));
    const QList<ListViewFile::Row> rows = format.parse(text);
    QString written;
    for (const ListViewFile::Row &row : rows)
        written += format.formatLine(row) + u'\n';
    if (format.parse(written) != rows)
        std::abort();

    const QList<BarFile::Row> bars = BarFile::parse(text);
    QString barText;
    for (const BarFile::Row &row : bars)
        barText += BarFile::formatLine(row) + u'\n';
    if (BarFile::parse(barText) != bars)
        std::abort();
    return 0;
}
