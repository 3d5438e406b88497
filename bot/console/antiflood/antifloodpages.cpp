#include "antifloodpages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "../registration/optionchoice.h"
#include "bot/antiflood/wordfilter.h"
#include "bot/engine/engine.h"
#include "bot/store/settingskeys.h"

namespace mervok::console {

namespace {

namespace keys = store::ini::Settings;

QString section(const store::ini::Key &key)
{
    return QString::fromUtf8(key.section);
}
QString keyName(const store::ini::Key &key)
{
    return QString::fromUtf8(key.key);
}

// A control with a unit label after it, as one row.
QWidget *withUnit(QWidget *control, const QString &unit)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    layout->addWidget(new QLabel(unit));
    layout->addStretch(1);
    return box;
}

// A Settings.ini number with its unit, bound like FormPage::optionNumber.
QSpinBox *optionNumberWithUnit(FormPage &page, const store::ini::Key &key, const QString &label, const QString &name,
                               const QString &unit, int minimum, int maximum)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setMaximumWidth(120);
    page.row(label, withUnit(spin, unit));
    page.context().bindOption(spin, section(key), keyName(key));
    return spin;
}

// A profile switch with the profile value it governs beside it, on one line.
void profileSwitchWith(FormPage &page, const QString &switchColumn, const QString &text, QWidget *field,
                       const QString &fieldColumn)
{
    auto *check = new QCheckBox(text);
    check->setObjectName(QStringLiteral("db") + switchColumn);
    field->setObjectName(QStringLiteral("db") + fieldColumn);
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(check);
    layout->addWidget(field, qobject_cast<QLineEdit *>(field) ? 1 : 0);
    layout->addStretch(qobject_cast<QLineEdit *>(field) ? 0 : 1);
    page.row(box);
    page.context().bindProfile(check, switchColumn);
    page.context().bindProfile(field, fieldColumn);
}

QWidget *antiFloodPage(PageContext &context)
{
    auto *page = new FormPage(context);
    page->group(QStringLiteral("Антифлуд"));
    QCheckBox *on = page->optionCheck(section(keys::AntiFloodSystem), keyName(keys::AntiFloodSystem),
                                      QStringLiteral("Использовать \"Антифлуд\""), QStringLiteral("chAntiFloodSystem"));
    QSpinBox *interval = optionNumberWithUnit(*page, keys::AntiFloodInterval, QStringLiteral("Интервал:"),
                                              QStringLiteral("eAFInterval"), QStringLiteral("секунд"), 0, 59);
    page->note(QStringLiteral("Сообщение считается флудом, если оно пришло в ту же минуту по часам, что и последнее "
                              "принятое сообщение пользователя, и не позже интервала после него."));

    page->group(QStringLiteral("Наказание за флуд"));
    page->optionCheck(section(keys::AntiFloodBan), keyName(keys::AntiFloodBan), QStringLiteral("Банить пользователя, на:"),
                      QStringLiteral("chAntiFloodBan"));
    optionNumberWithUnit(*page, keys::AntiFloodBanTime, QStringLiteral("Интервал:"), QStringLiteral("eAntiFloodBanTime"),
                         QStringLiteral("дней (0 - навечно)"), 0, 36500);
    page->optionCheck(section(keys::SendAntiFloodMsg), keyName(keys::SendAntiFloodMsg),
                      QStringLiteral("Отправить сообщение:"), QStringLiteral("chSendAntiFloodMsg"));
    QLineEdit *text = page->optionText(section(keys::AntiFloodMsg), keyName(keys::AntiFloodMsg), QString(),
                                       QStringLiteral("eAntiFloodMsg"));
    text->setMinimumWidth(360);
    page->optionCheck(section(keys::AntiFloodAddToBL), keyName(keys::AntiFloodAddToBL),
                      QStringLiteral("Добавлять в черный список бота"), QStringLiteral("chAntiFloodAddToBL"));
    page->note(QStringLiteral("При бане сообщение о флуде не отправляется: пользователь получает уведомление о бане."));
    page->finish();

    // Only the interval follows the switch; the punishments stay editable.
    interval->setEnabled(on->isChecked());
    QObject::connect(on, &QCheckBox::toggled, interval, &QWidget::setEnabled);
    return page;
}

QWidget *wordFilterPage(PageContext &context)
{
    auto *page = new FormPage(context);
    page->group(QStringLiteral("Фильтр слов"));
    page->profileField(QStringLiteral("WordFilter"), QStringLiteral("Использовать фильтр"));
    profileSwitchWith(*page, QStringLiteral("FilterReplace"), QStringLiteral("Заменять на текст:"), new QLineEdit,
                      QStringLiteral("FilterReplaceText"));
    page->note(QStringLiteral("Без замены найденные слова удаляются из сообщения."));
    page->profileField(QStringLiteral("UseFilterCase"), QStringLiteral("Учитывать регистр"));

    page->group(QStringLiteral("Нарушителю"));
    page->profileField(QStringLiteral("KickUserFilter"), QStringLiteral("Автокик:"));
    page->profileField(QStringLiteral("sAutoKickMsg"), QStringLiteral("Сообщение при автокике:"));
    auto *by = new QSpinBox;
    by->setRange(0, 1000000);
    by->setMaximumWidth(120);
    profileSwitchWith(*page, QStringLiteral("FilterChangeRate"), QStringLiteral("Понижать рейтинг на:"), by,
                      QStringLiteral("FilterChangeRateValue"));

    auto *list = new QGroupBox(QStringLiteral("Заменяемые слова, фразы (каждое в отдельной строке)"));
    auto *layout = new QVBoxLayout(list);
    auto *words = new QPlainTextEdit;
    words->setObjectName(QStringLiteral("mFilter"));
    words->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(words);
    page->block(list, 1);

    antiflood::WordFilter *filter = context.services.wordFilter;
    if (filter) {
        words->setPlainText(filter->words().join(u'\n'));
        // The next chat line is filtered with the list as it stands.
        QObject::connect(words, &QPlainTextEdit::textChanged, words, [filter, words] {
            QStringList lines = words->toPlainText().split(u'\n');
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            filter->setWords(lines);
        });
    } else {
        list->setEnabled(false);
    }
    return page;
}

QWidget *limitsPage(PageContext &context)
{
    auto *page = new FormPage(context);
    page->group(QStringLiteral("Ники"));
    page->profileField(QStringLiteral("Nicknamemin"), QStringLiteral("Минимальная длина ника:"));
    page->profileField(QStringLiteral("Nicknamemax"), QStringLiteral("Максимальная длина ника:"));
    // Short lists: a few lines each, so the message limits stay in sight.
    for (const auto &[column, label] : {std::pair{"AbortNicknames", "Запрещенные ники:"},
                                        std::pair{"IgnoreSymbols", "Запрещенные символы:"}}) {
        QWidget *field = page->profileField(QString::fromLatin1(column), QString::fromUtf8(label));
        if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
            memo->setMaximumHeight(80);
    }

    page->group(QStringLiteral("Сообщения"));
    page->profileField(QStringLiteral("MaxLengthMsg"), QStringLiteral("MAX длина:"));
    page->profileField(QStringLiteral("SetLengthMsg"), QStringLiteral("Урезать длину автоматически"));
    if (engine::Engine *e = context.engine)
        runtimeTextOption(*page, e->consoleOptions().maxLengthMsgNotify, QStringLiteral("Уведомление:"),
                          QStringLiteral("eMaxLengthMsgNotify"));
    page->note(QStringLiteral("0 - без ограничения. В уведомлении %s заменяется на максимальную длину."));

    page->group(QStringLiteral("Комнаты"));
    page->profileField(QStringLiteral("LimitRooms"), QStringLiteral("Максимум комнат:"));
    page->profileField(QStringLiteral("NoSymbolsOnRoomName"), QStringLiteral("Запретить символы в названиях комнат"));
    page->finish();
    return page;
}

} // namespace

void registerAntiFloodPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("settings.antiflood"), QStringLiteral("Настройки"), QStringLiteral("Антифлуд"),
               antiFloodPage});
    pages.add({QStringLiteral("settings.wordfilter"), QStringLiteral("Настройки"), QStringLiteral("Фильтр слов"),
               wordFilterPage});
    pages.add({QStringLiteral("settings.limits"), QStringLiteral("Настройки"), QStringLiteral("Ограничения"), limitsPage});
}

} // namespace mervok::console
