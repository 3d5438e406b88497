#pragma once
// Plays the sound files of the Sounds folder; a missing file, or a build without sound support,
// plays nothing.

#include <memory>

#include <QObject>
#include <QString>

class QMediaPlayer;
class QAudioOutput;

namespace mervok::engine {

class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    explicit SoundPlayer(const QString &dataDir, QObject *parent = nullptr);
    ~SoundPlayer() override;

    // Sounds/<name>; only a plain file name is taken, so the name cannot lead out of the folder.
    // True when a file was there to play.
    bool play(const QString &name);
    QString pathOf(const QString &name) const;

signals:
    void played(const QString &path);

private:
    QString m_dir;
#ifdef MERVOK_HAVE_MULTIMEDIA
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
#endif
};

} // namespace mervok::engine
