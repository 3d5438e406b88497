#include "settingsfilepages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "bot/commands/commandservice.h"
#include "bot/engine/engine.h"
#include "bot/store/settingsini.h"

namespace mervok::console {

namespace {

const QString S = QStringLiteral("Settings");

// The choice list of "Разделитель команд:", in its designed order.
const QString &separators()
{
    static const QString list = QStringLiteral(",;|/*&#");
    return list;
}

QWidget *createSetupPage(PageContext &context)
{
    auto *form = new FormPage(context);
    engine::Engine *engine = context.engine;

    form->group(QStringLiteral("Окно"));
    if (engine) {
        form->runtimeCheck(engine->consoleOptions().lastLineInStatusBar,
                           QStringLiteral("Показывать последнюю строку чата в строке состояния"),
                           QStringLiteral("CheckBox19"));
        form->runtimeCheck(engine->consoleOptions().chatLineSound,
                           QStringLiteral("Звуковое оповещение о новой строке чата"), QStringLiteral("CheckBox15"));
        form->group(QStringLiteral("История"));
        form->runtimeCheck(engine->consoleOptions().saveHistory,
                           QStringLiteral("Сохранять историю сообщений каждого пользователя"),
                           QStringLiteral("sCheckBox2"));
    }

    form->group(QStringLiteral("Запуск"));
    form->optionCheck(S, QStringLiteral("SaveLastUserRoom"), QStringLiteral("Сохранять комнаты пользователей при перезапуске"),
                      QStringLiteral("chSaveLastUserRoom"));

    form->group(QStringLiteral("Память"));
    auto *trim = new QCheckBox(QStringLiteral("Автоматическое сжатие потребляемой памяти"));
    trim->setObjectName(QStringLiteral("chAutoTrimMemory"));
    form->row(trim);
    // Not stored: like the menu entry, once a minute while it is on.
    auto *timer = new QTimer(form);
    timer->setInterval(60000);
    QObject::connect(timer, &QTimer::timeout, form, [] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
    QObject::connect(trim, &QCheckBox::toggled, timer, [timer](bool on) { on ? timer->start() : timer->stop(); });

    form->group(QStringLiteral("Сохранение настроек"));
    form->optionCheck(S, QStringLiteral("AutoSaveSettings"), QStringLiteral("Автоматически сохранять настройки"),
                      QStringLiteral("chAutoSaveSettings"));
    form->optionNumber(S, QStringLiteral("AutoSaveSettingsInterval"), QStringLiteral("Интервал сохранения, минут:"),
                       QStringLiteral("seAutoSaveSettingsInterval"), 1, 1440);
    form->note(QStringLiteral("Автоматически сохраняется только файл Settings.ini; база данных и списки "
                              "записываются при выходе и по команде «Сохранить изменения»."));

    form->group(QStringLiteral("Отладка"));
    form->optionCheck(S, QStringLiteral("Debug"), QStringLiteral("Режим отладки (журнал errors.log)"),
                      QStringLiteral("chDebug"));
    form->finish();
    return form;
}

} // namespace

void addMainSettingsOptions(FormPage &form)
{
    PageContext &context = form.context();
    form.group(QStringLiteral("Чат"));
    form.optionCheck(S, QStringLiteral("ChatEnabled"), QStringLiteral("Чат включен (строки чата пересылаются в комнаты)"),
                     QStringLiteral("chChatEnabled"));

    form.group(QStringLiteral("Чьи сообщения обрабатывать"));
    form.optionRadio(S, QStringLiteral("PROCESSFromAll"), QStringLiteral("От всех, кроме черного списка"),
                     QStringLiteral("rbPROCESSFromAll"));
    form.optionRadio(S, QStringLiteral("PROCESSFromWhiteList"), QStringLiteral("Только от белого списка"),
                     QStringLiteral("rbPROCESSFromWhiteList"));
    form.optionCheck(S, QStringLiteral("SendNotifyToNoWL"),
                     QStringLiteral("Уведомлять тех, кого нет в белом списке"), QStringLiteral("chSendNotifyToNoWL"));

    engine::Engine *engine = context.engine;
    commands::CommandService *service = context.services.commands;
    if (!service)
        return;
    form.group(QStringLiteral("Распознавание команд"));
    auto *separator = new QComboBox;
    separator->setObjectName(QStringLiteral("cbCmdSeparator"));
    for (const QChar c : separators())
        separator->addItem(QString(c));
    separator->setCurrentIndex(qMax(0, separators().indexOf(service->separator())));
    separator->setMaximumWidth(80);
    QObject::connect(separator, &QComboBox::currentIndexChanged, &form, [service](int index) {
        if (index >= 0 && index < separators().size())
            service->setSeparator(separators().at(index));
    });
    form.row(QStringLiteral("Разделитель команд:"), separator);
    form.runtimeCheck(engine->consoleOptions().commandCaseSensitive, QStringLiteral("Учитывать регистр команд"),
                      QStringLiteral("chCmdCaseSensitive"));
}

void addFileOptions(FormPage &form, const QString &pageId)
{
    if (pageId == QLatin1String("settings.main")) {
        form.group(QStringLiteral("Входящие сообщения"));
        form.optionCheck(S, QStringLiteral("UseInboxMsgList"), QStringLiteral("Использовать очередь сообщений"),
                         QStringLiteral("chUseInboxMsgList"));
        form.optionRadio(S, QStringLiteral("rbInboxMsgCountMode"), QStringLiteral("Обработка определенным количеством"),
                         QStringLiteral("rbInboxMsgCountMode"));
        form.optionNumber(S, QStringLiteral("InboxMsgCount"), QStringLiteral("Сообщений в очереди:"),
                          QStringLiteral("seInboxMsgCount"), 1, 10000);
        form.optionRadio(S, QStringLiteral("InboxMsgIntervalMode"), QStringLiteral("Обработка по интервалу"),
                         QStringLiteral("rbInboxMsgIntervalMode"));
        form.optionNumber(S, QStringLiteral("InboxMsgInterval"), QStringLiteral("Интервал, минут:"),
                          QStringLiteral("seInboxMsgInterval"), 1, 1440);
        form.optionCheck(S, QStringLiteral("FixMsgLength"),
                         QStringLiteral("Хранить только первые 255 символов последнего сообщения"),
                         QStringLiteral("chFixMsgLength"));
        form.optionCheck(S, QStringLiteral("DontViewMsgToApp"), QStringLiteral("Не показывать строки чата в окне"),
                         QStringLiteral("chDontViewMsgToApp"));
    } else if (pageId == QLatin1String("settings.delivery")) {
        form.group(QStringLiteral("Очередь исходящих сообщений"));
        form.optionCheck(S, QStringLiteral("UseMsgList"), QStringLiteral("Использовать очередь сообщений"),
                         QStringLiteral("chUseMsgList"));
        form.optionRadio(S, QStringLiteral("MsgCountMode"), QStringLiteral("Отправка определенным количеством"),
                         QStringLiteral("rbMsgCountMode"));
        form.optionNumber(S, QStringLiteral("MsgCountEdit"), QStringLiteral("Сообщений в очереди:"),
                          QStringLiteral("seMsgCountEdit"), 1, 10000);
        form.optionRadio(S, QStringLiteral("MsgIntervalMode"), QStringLiteral("Отправка по интервалу"),
                         QStringLiteral("rbMsgIntervalMode"));
        form.optionNumber(S, QStringLiteral("IntervalForMsgList"), QStringLiteral("Интервал, секунд:"),
                          QStringLiteral("seIntervalForMsgList"), 1, 3600);
        form.optionCheck(S, QString::fromLatin1(store::SettingsIni::kOnlyCustomMsgCountFlag),
                         QStringLiteral("Только указанное число сообщений за раз"), QStringLiteral("chOnlyCustomMsgCount"));
        form.optionNumber(S, QStringLiteral("OnlyCustomMsgCount"), QStringLiteral("Сообщений за раз:"),
                          QStringLiteral("seOnlyCustomMsgCount"), 1, 10000);
        form.optionCheck(S, QStringLiteral("AddMsgToListOnOffline"), QStringLiteral("Добавлять в очередь в offline режиме"),
                         QStringLiteral("chAddMsgToListOnOffline"));
        form.group(QStringLiteral("Длинные сообщения"));
        form.optionCheck(S, QStringLiteral("CutMsgToBlocks"), QStringLiteral("Разбивать длинные сообщения по блокам"),
                         QStringLiteral("chCutMsgToBlocks"));
        form.optionNumber(S, QStringLiteral("BlockMsgLength"), QStringLiteral("Длина блока, символов:"),
                          QStringLiteral("seBlockMsgLength"), 0, 1000);
    } else if (pageId == QLatin1String("settings.logs")) {
        form.group(QStringLiteral("Автоматическое сохранение и упаковка"));
        form.optionCheck(S, QStringLiteral("AutoPackLogs"), QStringLiteral("Сохранять и упаковывать отчет автоматически"),
                         QStringLiteral("chAutoPackLogs"));
        form.optionRadio(S, QStringLiteral("LogCustomEvents"), QStringLiteral("По накоплению:"),
                         QStringLiteral("rbLogCustomEvents"));
        form.optionNumber(S, QStringLiteral("AutoPackLogsEvents"), QStringLiteral("Событий:"),
                          QStringLiteral("seAutoPackLogsEvents"), 1, 5000);
        form.optionRadio(S, QStringLiteral("LogCustomTime"), QStringLiteral("Каждые:"), QStringLiteral("rbLogCustomTime"));
        form.optionNumber(S, QStringLiteral("AutoPackLogsMinutes"), QStringLiteral("Минут:"),
                          QStringLiteral("seAutoPackLogsMinutes"), 1, 5000);
    } else if (pageId == QLatin1String("settings.blacklist")) {
        form.group(QStringLiteral("Сообщения из черного списка"));
        form.optionRadio(QStringLiteral("BlackList"), QStringLiteral("BLSendMsg"), QStringLiteral("Отвечать текстом для черного списка"),
                         QStringLiteral("rbBLSendMsg"));
        form.optionRadio(QStringLiteral("BlackList"), QStringLiteral("BLIgnore"), QStringLiteral("Игнорировать молча"),
                         QStringLiteral("rbBLIgnore"));
    } else if (pageId == QLatin1String("settings.rooms")) {
        const QString R = QStringLiteral("Rooms");
        form.group(QStringLiteral("Список пользователей комнаты"));
        form.optionText(R, QStringLiteral("UserInRoom"), QStringLiteral("Имя в списке:"), QStringLiteral("eUserInRoom"));
        auto *sep = new QComboBox;
        sep->setObjectName(QStringLiteral("cbSepType"));
        sep->addItems({QStringLiteral("Каждый с новой строки"), QStringLiteral("Через запятую"),
                       QStringLiteral("Через разделитель")});
        sep->setMaximumWidth(240);
        form.row(QStringLiteral("Разделение:"), sep);
        form.context().bindOption(sep, R, QStringLiteral("SepType"));
        form.optionText(R, QStringLiteral("SeparatorUserInRoom"), QStringLiteral("Разделитель:"),
                        QStringLiteral("eSeparatorUserInRoom"))
            ->setMaximumWidth(160);
    }
}

void registerSettingsFilePages(PageRegistry &registry)
{
    registry.add({QStringLiteral("settings.setup"), QStringLiteral("Настройки"), QStringLiteral("Установки"),
                  createSetupPage});
}

} // namespace mervok::console
