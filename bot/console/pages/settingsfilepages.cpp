#include "settingsfilepages.h"

#include <QCheckBox>
#include <QComboBox>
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
    commands::CommandService *service = engine ? engine->service<commands::CommandService>() : nullptr;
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

void registerSettingsFilePages(PageRegistry &registry)
{
    registry.add({QStringLiteral("settings.setup"), QStringLiteral("Настройки"), QStringLiteral("Установки"),
                  createSetupPage});
}

} // namespace mervok::console
