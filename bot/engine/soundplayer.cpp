#include "bot/engine/soundplayer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#ifdef MERVOK_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#endif

namespace mervok::engine {

SoundPlayer::SoundPlayer(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dir(QDir(dataDir).filePath(QStringLiteral("Sounds")))
{
}

SoundPlayer::~SoundPlayer() = default;

QString SoundPlayer::pathOf(const QString &name) const
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QStringLiteral("..")
        || name == u'.')
        return QString();
    return QDir(m_dir).filePath(name);
}

bool SoundPlayer::play(const QString &name)
{
    const QString path = pathOf(name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    emit played(path);
#ifdef MERVOK_HAVE_MULTIMEDIA
    // Created on the first sound: a bot that never plays one never touches the audio system.
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
#endif
    return true;
}

} // namespace mervok::engine
