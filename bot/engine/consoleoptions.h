#pragma once
// The console options that are not stored anywhere: every run starts with these designed values,
// and the window (when there is one) changes them through the engine.

#include <QString>

namespace mervok::engine {

struct ConsoleOptions
{
    bool sendAutorize = true; // chSendAutorize
    QString autorizeText = QStringLiteral("Добавьте пожалуйста меня в свой список контактов."); // eAutorizeText
    bool useCalls = true;           // chUseCalls
    bool repeatLastMessage = true;  // sCheckBox8
    bool watchUser = true;          // chWatchUser
    bool saveHistory = true;        // sCheckBox2
    bool useAds = true;             // chUseAds
    bool enabledEditFields = true;  // chEnabledEditFields
    bool setRoomNull = true;        // cbSetRoomNull
    bool pluginCommands = true;     // CheckBoxPlgCmd
    QString maxLengthMsgNotify = QStringLiteral("Максимальная длина сообщения равна %s символов."); // eMaxLengthMsgNotify
    bool chatLineSound = false;     // CheckBox15
    bool lastLineInStatusBar = true; // CheckBox19
    bool alwaysUsePool = false;     // sCheckBox34 ("Pool")
    bool eventLogHtml = false;      // the event log shown as the formatted list
    bool commandCaseSensitive = false; // command words compared with letter case
    bool saveLogs = true;           // "Сохранять логи": the event log goes to Logs at shutdown
};

} // namespace mervok::engine
