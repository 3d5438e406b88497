#include "bot/plugins/pluginhost.h"

#include <QCoreApplication>

#include "bot/commands/commandservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepmenu.h"
#include "bot/plugins/plugincall.h"
#include "bot/plugins/pluginlibrary.h"
#include "bot/plugins/plugintext.h"
#include "bot/users/userdirectory.h"
#include "mervokplugin.h"

namespace mervok::plugins {

namespace {

const QString kNotAGame = QStringLiteral("Данный плагин не является игровым");
const QString kNoSettings = QStringLiteral("У плагина нет настроек");
const QString kGameStepPrefix = QStringLiteral("game");
const QString kBrowseGamesStep = QStringLiteral("browsegames");
constexpr qint64 kGameWaitMs = 450;

} // namespace

// --- Games -----------------------------------------------------------------------------------------

QString PluginHost::playerInfo(quint32 uin)
{
    users::UserDirectory &users = m_engine.users();
    const QString name = users.formatUserName(uin);
    const users::UserInfo &info = m_engine.userInfo();
    const int points = info.exists && info.uin == uin ? info.points : 0;
    return name + u'|' + QString::number(points) + u'|' + users.sexOf(uin).left(1).toLower();
}

QString PluginHost::gameCall(const QString &file, GameAction action, const QString &message, quint32 uin, bool *failed)
{
    if (failed)
        *failed = false;
    const std::shared_ptr<PluginLibrary> lib = library(Folder::Games, file);
    if (!lib || !lib->has("InitPlugin"))
        return {};
    if (lib->info("PluginType") != QLatin1String(MERVOK_KIND_GAME))
        return kNotAGame;

    const auto fail = [&] {
        if (failed)
            *failed = true;
        return QString();
    };
    const auto init = [&] {
        const auto function = lib->resolve<MervokInitPluginFunction>("InitPlugin");
        auto *application = reinterpret_cast<MervokApplication *>(QCoreApplication::instance());
        return PluginCall::run(file, "InitPlugin", [&] { function(application); });
    };
    const auto run = [&]() -> QString {
        const auto function = lib->resolve<MervokRunGameFunction>("RunGame");
        if (!function)
            return {};
        const QByteArray text = toPluginText(message);
        const QByteArray info = toPluginText(playerInfo(uin));
        AnswerSlot slot;
        if (!PluginCall::run(file, "RunGame",
                             [&] { function(slot.address(), text.constData(), uin, info.constData()); }))
            return fail();
        const std::optional<QString> answer = slot.take();
        return answer ? *answer : fail();
    };

    switch (action) {
    case GameAction::Init:
        return init() ? QString() : fail();
    case GameAction::ShowForm: {
        const auto show = lib->resolve<MervokShowSettingsFormFunction>("ShowSettingsForm");
        if (!show)
            return kNoSettings;
        MervokSettingsWindow *window = nullptr;
        if (!PluginCall::run(file, "ShowSettingsForm", [&] { window = show(); }))
            return fail();
        if (window)
            lib->keepLoaded();
        return {};
    }
    case GameAction::Finish:
        if (const auto finish = lib->resolve<MervokFinishPluginFunction>("FinishPlugin")) {
            if (!PluginCall::run(file, "FinishPlugin", [&] { finish(); }))
                return fail();
        }
        return {};
    case GameAction::Execute:
        return run();
    case GameAction::InitExecute:
        return init() ? run() : fail();
    }
    return {};
}

void PluginHost::installSteps()
{
    if (m_commands)
        m_commands->registry().add(commands::Command::BrowseGames,
                                   [this](engine::Engine &, const commands::CommandRequest &r) { browseGames(r.uin); });
    engine::StepMachine::addHandler(
        m_engine, engine::StepOwner::Games, QStringLiteral("games"),
        [this](quint32 uin, const QString &step, const QString &text) { return gameStep(uin, step, text); });
}

void PluginHost::browseGames(quint32 uin)
{
    if (!m_gamesEnabled)
        return;
    QStringList lines;
    for (int i = 0; i < m_games.size(); ++i) {
        if (m_games[i].enabled())
            lines.append(u'[' + QString::number(i + 1) + QStringLiteral("] ") + m_games[i].name);
    }
    if (lines.isEmpty()) {
        m_engine.sendToUser(uin, QStringLiteral("Доступных игр нет."));
        return;
    }
    lines.append(QStringLiteral("[0] Выйти"));
    m_engine.users().setStep(uin, kBrowseGamesStep);
    m_engine.sendToUser(uin, lines.join(u'\n'));
}

bool PluginHost::gameStep(quint32 uin, const QString &step, const QString &text)
{
    if (step == kBrowseGamesStep) {
        if (!m_gamesEnabled || m_gameIndex.isEmpty())
            return false;
        if (text == u"0") {
            m_engine.users().setStep(uin, engine::StepMachine::nil());
            return true;
        }
        const std::optional<int> number = engine::StepMenu::parseNumber(text);
        if (!number) {
            m_engine.sendToUser(uin, QStringLiteral("Выберите номер игры"));
        } else if (*number < 1 || *number > m_games.size()) {
            m_engine.sendToUser(uin, QStringLiteral("Игры с таким номером не существует"));
        } else if (!m_games[*number - 1].enabled()) {
            m_engine.sendToUser(uin, QStringLiteral("Данная игра недоступна."));
        } else {
            const QString file = m_games[*number - 1].file;
            m_engine.users().setStep(uin, kGameStepPrefix + file);
            m_engine.sendToUser(uin, gameCall(file, GameAction::InitExecute, QStringLiteral(MERVOK_GAME_START), uin));
        }
        return true;
    }
    if (!step.startsWith(kGameStepPrefix))
        return false;
    const QString file = step.mid(kGameStepPrefix.size());
    if (!m_gameIndex.contains(file + QStringLiteral("=") + QStringLiteral(MERVOK_KIND_GAME)))
        return false;
    if (text.compare(QStringLiteral("!выход"), Qt::CaseInsensitive) == 0) {
        m_engine.users().setStep(uin, engine::StepMachine::nil());
        return true;
    }
    // A failing move reaches nobody, and nothing of it is reported.
    try {
        bool failed = false;
        QString answer = gameCall(file, GameAction::InitExecute, text, uin, &failed);
        if (failed)
            return true;
        m_engine.delay(kGameWaitMs);
        answer.remove(u'$');
        const qsizetype bar = answer.indexOf(QLatin1Char(MERVOK_RECIPIENTS_END));
        if (bar < 0)
            return true;
        const QStringList recipients = answer.left(bar).split(QLatin1Char(MERVOK_RECIPIENT_END), Qt::SkipEmptyParts);
        const QString content = answer.mid(bar + 1);
        m_engine.delay(kGameWaitMs);
        for (const QString &recipient : recipients) {
            bool ok = false;
            const quint32 to = recipient.trimmed().toUInt(&ok);
            if (ok && to != 0)
                m_engine.sendToUser(to, content);
        }
    } catch (...) {
    }
    return true;
}

} // namespace mervok::plugins
