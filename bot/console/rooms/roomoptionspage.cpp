#include "roomoptionspage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "bot/rooms/roomservice.h"

namespace mervok::console {

namespace {

QCheckBox *check(const QString &name, const QString &text, bool &option, rooms::RoomService &rooms, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(option);
    QObject::connect(box, &QCheckBox::toggled, parent, [&option, &rooms](bool on) {
        option = on;
        rooms.updateTimers();
    });
    return box;
}

QLineEdit *edit(const QString &name, QString &option, QWidget *parent)
{
    auto *line = new QLineEdit(option, parent);
    line->setObjectName(name);
    QObject::connect(line, &QLineEdit::textEdited, parent, [&option](const QString &text) { option = text; });
    return line;
}

template<class Enum>
QComboBox *combo(const QString &name, const QStringList &items, Enum &option, rooms::RoomService &rooms, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(int(option));
    QObject::connect(box, &QComboBox::currentIndexChanged, parent, [&option, &rooms](int index) {
        if (index >= 0)
            option = Enum(index);
        rooms.updateTimers();
    });
    return box;
}

QSpinBox *spin(const QString &name, int low, int high, int &option, rooms::RoomService &rooms, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(option);
    QObject::connect(box, &QSpinBox::valueChanged, parent, [&option, &rooms](int v) {
        option = v;
        rooms.updateTimers();
    });
    return box;
}

QPlainTextEdit *lines(const QString &name, QStringList &option, QWidget *parent)
{
    auto *text = new QPlainTextEdit(option.join(u'\n'), parent);
    text->setObjectName(name);
    text->setMaximumHeight(90);
    QObject::connect(text, &QPlainTextEdit::textChanged, parent, [text, &option] {
        option = text->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    });
    return text;
}

} // namespace

RoomOptionsPage::RoomOptionsPage(PageContext &context, rooms::RoomService &rooms, QWidget *parent)
    : QWidget(parent)
{
    Q_UNUSED(context)
    rooms::RoomOptions &o = rooms.options();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);

    auto *sending = new QGroupBox(QStringLiteral("Отправка сообщений чата"), inner);
    auto *sf = new QFormLayout(sending);
    sf->addRow(QStringLiteral("Режим отправки:"),
               combo(QStringLiteral("MsgSenderList"), {QStringLiteral("Моментально"), QStringLiteral("По интервалу"), QStringLiteral("По накоплению")},
                     o.sendMode, rooms, sending));
    sf->addRow(QStringLiteral("Интервал (сек.) или количество строк:"), spin(QStringLiteral("SpinEdit1"), 1, 100000, o.spinEdit1, rooms, sending));
    sf->addRow(QStringLiteral("Вид сообщений в окне:"),
               combo(QStringLiteral("ComboBox4"),
                     {QStringLiteral("UIN"), QStringLiteral("UIN [ID]"), QStringLiteral("Ник [ID]"), QStringLiteral("Комната - Ник [ID]"),
                      QStringLiteral("Комната - Группа (и) Ник [ID]"), QStringLiteral("Комната (и) - Группа (и) Ник [ID]")},
                     o.displayForm, rooms, sending));
    sf->addRow(check(QStringLiteral("chIgnoreMsgSymbol"), QStringLiteral("Не добавлять сообщения в чат, если они начинаются с символа:"),
                     o.useIgnoreMsgSymbol, rooms, sending),
               edit(QStringLiteral("eIgnoreMsgSymbol"), o.ignoreMsgSymbol, sending));
    column->addWidget(sending);

    auto *entering = new QGroupBox(QStringLiteral("Вход и выход"), inner);
    auto *ef = new QFormLayout(entering);
    ef->addRow(check(QStringLiteral("chTimeStartMsgOnEnter"), QStringLiteral("Приветствие по времени суток"), o.timeStartMsgOnEnter, rooms, entering));
    ef->addRow(QStringLiteral("Утро:"), edit(QStringLiteral("eUtroMsg"), o.morningMsg, entering));
    ef->addRow(QStringLiteral("День:"), edit(QStringLiteral("eDayMsg"), o.dayMsg, entering));
    ef->addRow(QStringLiteral("Вечер:"), edit(QStringLiteral("eVecherMsg"), o.eveningMsg, entering));
    ef->addRow(QStringLiteral("Ночь:"), edit(QStringLiteral("eNightMsg"), o.nightMsg, entering));
    ef->addRow(check(QStringLiteral("sCheckBox17"), QStringLiteral("Вход в комнату только по вводу ID, без команды"), o.enterByIdOnly, rooms, entering));
    ef->addRow(check(QStringLiteral("ChQueryEnterInRoomOnce"), QStringLiteral("Запрашивать вход в комнату только 1 раз"), o.queryEnterOnce, rooms, entering));
    ef->addRow(check(QStringLiteral("chIgnoreRegAndEnterCmd"), QStringLiteral("Не отвечать на повторную команду входа"), o.ignoreRepeatedEnter, rooms, entering));
    ef->addRow(check(QStringLiteral("chSendAllOnExitUser"), QStringLiteral("Уведомлять всех о выходе пользователя из чата"), o.sendAllOnExit, rooms, entering));
    ef->addRow(check(QStringLiteral("chSendRoomOnExitUser"), QStringLiteral("Только в пределах комнаты"), o.sendRoomOnExit, rooms, entering));
    ef->addRow(QStringLiteral("Текст уведомления:"), edit(QStringLiteral("eUserExitFromChat"), o.exitNotice, entering));
    column->addWidget(entering);

    auto *lists = new QGroupBox(QStringLiteral("Комнаты"), inner);
    auto *lf = new QFormLayout(lists);
    lf->addRow(check(QStringLiteral("chAVHideMode"), QStringLiteral("Не учитывать невидимых в количестве"), o.countWithoutHidden, rooms, lists));
    lf->addRow(check(QStringLiteral("sRadioButton5"), QStringLiteral("Список комнат по шаблону"), o.roomListTemplate, rooms, lists));
    lf->addRow(QStringLiteral("Шаблон:"),
               combo(QStringLiteral("sComboBox2"),
                     {QStringLiteral("№. Название комнаты"), QStringLiteral("№. Название комнаты [online]"),
                      QStringLiteral("№. Название комнаты [online] *VIP*")},
                     o.roomListForm, rooms, lists));
    lf->addRow(QStringLiteral("Пользователи в комнате:"),
               combo(QStringLiteral("cbUserListJoin"), {QStringLiteral("С новой строки"), QStringLiteral("Через запятую"), QStringLiteral("Свой разделитель")},
                     o.userListJoin, rooms, lists));
    lf->addRow(QStringLiteral("Разделитель:"), edit(QStringLiteral("eSeparatorUserInRoom"), o.userListSeparator, lists));
    lf->addRow(check(QStringLiteral("chAutoEnterRoom"), QStringLiteral("Автовход в комнату:"), o.autoEnterAfterRegistration, rooms, lists));
    lf->addRow(QStringLiteral("Запрещенные строки в названиях:"), lines(QStringLiteral("lbNoSymbolsOnRoomName"), o.forbiddenNameParts, lists));
    // The room-icon list: picture numbers, one per icon index.
    auto *icons = new QLineEdit(lists);
    icons->setObjectName(QStringLiteral("ilRoomIcons"));
    QStringList shown;
    for (int picture : o.roomIcons)
        shown << QString::number(picture);
    icons->setText(shown.join(QStringLiteral(", ")));
    icons->setPlaceholderText(QStringLiteral("номера картинок через запятую"));
    connect(icons, &QLineEdit::textEdited, this, [&o](const QString &text) {
        o.roomIcons.clear();
        for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int picture = part.trimmed().toInt(&ok);
            if (ok && picture >= 0)
                o.roomIcons.append(picture);
        }
    });
    lf->addRow(QStringLiteral("Значки комнат:"), icons);
    column->addWidget(lists);

    auto *kick = new QGroupBox(QStringLiteral("Автокик"), inner);
    auto *kf = new QFormLayout(kick);
    kf->addRow(check(QStringLiteral("AutoKickNotify"), QStringLiteral("Предупреждать перед отключением"), o.autoKickNotify, rooms, kick));
    kf->addRow(QStringLiteral("За (мин.):"), spin(QStringLiteral("AutoKickNotifyInterval"), 1, 1000, o.autoKickNotifyInterval, rooms, kick));
    kf->addRow(QStringLiteral("Текст:"), edit(QStringLiteral("AutoKickNotifyMsg"), o.autoKickNotifyMsg, kick));
    column->addWidget(kick);
    column->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

} // namespace mervok::console
