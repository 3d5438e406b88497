#include "bot/engine/chatview.h"

#include <QFileInfo>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/textfile.h"
#include "common/textcodec.h"

namespace mervok::engine {

ChatView::ChatView(Engine &engine)
    : m_engine(engine)
{
    connect(&engine, &Engine::chatLine, this, [this](const QString &line) { m_lines.append(line); });
}

bool ChatView::save()
{
    if (m_lines.isEmpty())
        return true;
    const QString path =
        m_engine.dataPath(QStringLiteral("Dialogs/") + m_engine.clock().dateText() + QStringLiteral(".txt"));
    QStringList lines = store::readTextLines(path);
    lines += m_lines;
    // The chat view holds users' messages: owner-only, like the history.
    mervok::text::makePrivateFolder(QFileInfo(path).absolutePath());
    return store::writeTextLinesAtomic(path, lines, nullptr, true);
}

} // namespace mervok::engine
