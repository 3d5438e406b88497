#include "servicepages.h"

#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "../screenshotwriter.h"
#include "autoreplyeditor.h"
#include "parseeditor.h"
#include "autoreplypage.h"
#include "callforwardpage.h"
#include "parselistpage.h"
#include "parsesettingspage.h"
#include "bot/services/autoreplyservice.h"
#include "bot/services/siteparseservice.h"

namespace mervok::console {

namespace {

services::AutoReplyService *autoReplies(PageContext &c)
{
    return c.services.autoReplies;
}

services::SiteParseService *siteParse(PageContext &c)
{
    return c.services.siteParse;
}

// Sample lists for the screenshot run, added once (the run draws the pages in every skin).
void prepareShots(MainWindow &, PageContext &c)
{
    auto *parse = siteParse(c);
    if (parse && !parse->commands().isEmpty())
        return;
    if (auto *s = autoReplies(c)) {
        s->addAutoReply({QStringLiteral("!время"), QStringLiteral("Точное время можно узнать командой !часы"), true,
                         engine::AutoReply::kEverybody});
        s->addAutoReply({QStringLiteral("!анекдот"), QStringLiteral("random Resources/jokes.txt"), true,
                         engine::AutoReply::kEverybody});
        s->addAutoReply({QStringLiteral("!гостевая"), QStringLiteral("script Scripts/guestbook.chatscript"), true,
                         engine::AutoReply::kInChatOnly});
        s->addCall({QStringLiteral("админ"), 123456789, true});
        s->addCall({QStringLiteral("модер"), 987654321, false});
    }
    if (auto *s = parse) {
        services::ParseCommand weather;
        weather.word = QStringLiteral("!погода");
        weather.address = QStringLiteral("https://weather.example/city/{message}");
        weather.startMarker = QStringLiteral("<div class=\"now\">");
        weather.endMarker = QStringLiteral("</div>");
        weather.prefix = QStringLiteral("Погода: ");
        s->addCommand(weather);
        services::ParseCommand rate = weather;
        rate.word = QStringLiteral("!курс");
        rate.address = QStringLiteral("https://rates.example/today");
        rate.encoding = QStringLiteral("Windows-1251");
        rate.open = false;
        s->addCommand(rate);
    }
}

QString shot(QWidget &w, const QString &folder, const QString &name)
{
    w.resize(w.sizeHint().expandedTo(QSize(480, 0)));
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    return w.grab().save(path) ? path : QString();
}

QStringList shootDialogs(MainWindow &, PageContext &c, const QString &folder)
{
    QStringList written;
    if (auto *s = autoReplies(c); s && s->autoReplies().size() > 2) {
        AutoReplyEditor editor(*s, c.prompter);
        editor.ARMode = QStringLiteral("EDIT");
        editor.ARIndex = int(s->autoReplies().size()) - 1;
        editor.fillFrom(s->autoReplies().last());
        editor.applyMode();
        written << shot(editor, folder, QStringLiteral("autoreplyeditor"));
    }
    if (auto *s = siteParse(c); s && !s->commands().isEmpty()) {
        ParseEditor editor(*s, c.prompter);
        editor.editRow(0);
        written << shot(editor, folder, QStringLiteral("parseeditor"));
    }
    return written;
}

} // namespace

void registerServicePages(PageRegistry &pages)
{
    const QString main = QStringLiteral("Сервисы");
    pages.add(
        {QStringLiteral("services.autoreply"), main, QStringLiteral("Автоответчик"), [](PageContext &c) -> QWidget * {
             if (auto *s = autoReplies(c))
                 return new AutoReplyPage(c, *s);
             return new FormPage(c);
         }});
    pages.add({QStringLiteral("services.callforward"), main, QStringLiteral("Переадресация"),
               [](PageContext &c) -> QWidget * {
                   if (auto *s = autoReplies(c))
                       return new CallForwardPage(c, *s);
                   return new FormPage(c);
               }});
    pages.add(
        {QStringLiteral("services.parsesites"), main, QStringLiteral("Список сайтов"), [](PageContext &c) -> QWidget * {
             if (auto *s = siteParse(c))
                 return new ParseListPage(c, *s);
             return new FormPage(c);
         }});
    pages.add(
        {QStringLiteral("services.parsesettings"), main, QStringLiteral("Настройки"), [](PageContext &c) -> QWidget * {
             if (auto *s = siteParse(c))
                 return new ParseSettingsPage(c, *s);
             return new FormPage(c);
         }});

    static const bool shotsAdded = [] {
        ScreenshotWriter::addExtra({&prepareShots, &shootDialogs});
        return true;
    }();
    Q_UNUSED(shotsAdded)
}

} // namespace mervok::console
