#include "mailnotespages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "bot/console/formpage.h"
#include "bot/console/optioncontrols.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/mail/mailservice.h"
#include "bot/notes/notesservice.h"

namespace mervok::console {

namespace {

using namespace optioncontrols;

QWidget *mailPage(mail::MailService &service)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("Почта и личные сообщения"), page);
    auto *inner = new QVBoxLayout(group);
    mail::MailOptions &o = service.options();
    inner->addWidget(check(QStringLiteral("chAVMail"), QStringLiteral("Почтовый сервис включен"), o.mailOn, group));
    inner->addWidget(check(QStringLiteral("chShowUnreadMsgsOnEnter"),
                           QStringLiteral("Сообщать о непрочитанных сообщениях при входе в чат"), o.unreadNoticeOnEnter, group));
    auto *hint = new QLabel(QStringLiteral("Письма пользователей хранятся в папке Resources/Mail, по файлу на каждый UIN."), group);
    hint->setWordWrap(true);
    inner->addWidget(hint);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

QWidget *notesPage(notes::NotesService &service)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("Ограничения"), page);
    auto *form = new QFormLayout(group);
    notes::NotesOptions &o = service.options();
    form->addRow(QStringLiteral("Лимит заметок для пользователя:"), spin(QStringLiteral("eMaxNotes"), 1, 10000, o.maxNotes, group));
    form->addRow(QStringLiteral("MAX длина содержимого заметки:"),
                 spin(QStringLiteral("eMaxLengthNote"), 1, 100000, o.maxLength, group));
    auto *hint = new QLabel(QStringLiteral("Ограничения записываются в список заметок пользователя при его создании."), group);
    hint->setWordWrap(true);
    form->addRow(hint);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

} // namespace

void registerMailAndNotesPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("services.mail"), QStringLiteral("Сервисы"), QStringLiteral("Почта"),
               [](PageContext &c) -> QWidget * {
                   if (mail::MailService *mail = c.services.mail)
                       return mailPage(*mail);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("services.notes"), QStringLiteral("Сервисы"), QStringLiteral("Заметки"),
               [](PageContext &c) -> QWidget * {
                   if (notes::NotesService *notes = c.services.notes)
                       return notesPage(*notes);
                   return new FormPage(c);
               }});
}

} // namespace mervok::console
