#include "testpluginhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace mervok::tests {

namespace {

QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString fromCp1251(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

// Takes over a string that a plug-in left in the host's slot.
std::optional<QByteArray> takeSlot(char *slot)
{
    if (slot == nullptr)
        return std::nullopt;
    QByteArray bytes(slot, qsizetype(mervok_string_length(slot)));
    mervok_string_free(slot);
    return bytes;
}

std::optional<QString> decoded(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return std::nullopt;
    return fromCp1251(*bytes);
}

} // namespace

GameDelivery deliveryOf(const QString &result)
{
    QString cleaned = result;
    cleaned.remove(u'$');
    const qsizetype bar = cleaned.indexOf(u'|');
    if (bar < 0)
        return {};
    GameDelivery delivery;
    delivery.recipients = cleaned.left(bar).split(u';', Qt::SkipEmptyParts);
    delivery.text = cleaned.mid(bar + 1);
    return delivery;
}

TestPluginHost::TestPluginHost(const QString &name, const QString &dataFolder, const QString &folder) : m_name(name)
{
    const QString target = dataFolder + u'/' + folder + u'/' + name + QStringLiteral(".so");
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::exists(target))
        QFile::copy(builtLibrary(name), target);
    m_library.setFileName(target);
}

QString TestPluginHost::builtLibrary(const QString &name)
{
    return QDir(qEnvironmentVariable("MERVOK_BIN_DIR")).absoluteFilePath(QStringLiteral("../lib/%1.so").arg(name));
}

bool TestPluginHost::load()
{
    return m_library.load();
}

QString TestPluginHost::pluginFolder() const
{
    return QFileInfo(m_library.fileName()).absolutePath();
}

bool TestPluginHost::hasExport(const char *name) const
{
    return m_library.resolve(name) != nullptr;
}

std::optional<QByteArray> TestPluginHost::infoBytes(const char *name) const
{
    const auto function = resolve<MervokInfoFunction>(name);
    if (function == nullptr)
        return std::nullopt;
    const char *text = function();
    return QByteArray(text == nullptr ? "" : text);
}

std::optional<QString> TestPluginHost::info(const char *name) const
{
    return decoded(infoBytes(name));
}

std::optional<QByteArray> TestPluginHost::pluginTextBytes()
{
    const auto function = resolve<MervokPluginTextFunction>("PluginText");
    if (function == nullptr)
        return std::nullopt;
    char *slot = nullptr;
    function(&slot);
    return takeSlot(slot);
}

std::optional<QString> TestPluginHost::pluginText(const std::optional<QString> &initial)
{
    const auto function = resolve<MervokPluginTextFunction>("PluginText");
    if (function == nullptr)
        return std::nullopt;
    char *slot = nullptr;
    if (initial) {
        const QByteArray bytes = cp1251(*initial);
        slot = mervok_string_new(bytes.constData(), size_t(bytes.size()));
    }
    function(&slot);
    return decoded(takeSlot(slot));
}

std::optional<QString> TestPluginHost::command(const QString &parameter)
{
    const auto function = resolve<MervokCommandFunction>("command");
    if (function == nullptr)
        return std::nullopt;
    char *slot = nullptr;
    function(cp1251(parameter).constData(), &slot);
    return decoded(takeSlot(slot));
}

QString TestPluginHost::parameterFilePath() const
{
    return pluginFolder() + u'/' + m_name + QStringLiteral(".dat");
}

void TestPluginHost::writeParameterFile(const QString &parameter) const
{
    QSaveFile file(parameterFilePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write((parameter + QStringLiteral("\r\n")).toUtf8());
        file.commit();
    }
}

void TestPluginHost::initPlugin()
{
    if (const auto function = resolve<MervokInitPluginFunction>("InitPlugin"))
        function(nullptr);
}

QString TestPluginHost::runGame(const QString &message, quint32 uin, const QString &playerInfo)
{
    const auto function = resolve<MervokRunGameFunction>("RunGame");
    if (function == nullptr)
        return {};
    char *slot = nullptr;
    function(&slot, cp1251(message).constData(), uin, cp1251(playerInfo).constData());
    return decoded(takeSlot(slot)).value_or(QString());
}

MervokSettingsWindow *TestPluginHost::showSettingsForm()
{
    const auto function = resolve<MervokShowSettingsFormFunction>("ShowSettingsForm");
    return function == nullptr ? nullptr : function();
}

void TestPluginHost::finishPlugin()
{
    if (const auto function = resolve<MervokFinishPluginFunction>("FinishPlugin"))
        function();
}

} // namespace mervok::tests
