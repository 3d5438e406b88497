#include "bot/notes/notesservice.h"

#include <QDateTime>
#include <QRegularExpression>

#include "bot/commands/commandservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepvalue.h"
#include "bot/notes/notebook.h"
#include "bot/store/textfile.h"

namespace mervok::notes {

namespace {

const QString kNil = QStringLiteral("nil");
const QString kBrowse = QStringLiteral("browsenotes");
const QString kAdd = QStringLiteral("addnote");
const QString kShow = QStringLiteral("shownote");
const QString kEditContent = QStringLiteral("noteeditcontent");
const QString kEditTitle = QStringLiteral("noteedittitle");
const QString kEditLine = QStringLiteral("editlinefromnote");
const QString kNoNotes = QStringLiteral("У Вас еще нет заметок. Для того чтобы создать новую, отправьте \"+\".");
const QString kBadNumber = QStringLiteral("Укажите правильно номер.");
const QString kNotFound = QStringLiteral("Заметка не найдена.");
const QString kContentPrompt = QStringLiteral("Введите содержимое заметки. [0] Вернуться назад.");

std::optional<int> stepNumber(const QString &step, const QString &keyword)
{
    return step.size() > keyword.size() ? engine::StepValue::answerInt(step.mid(keyword.size())) : std::nullopt;
}

} // namespace

NotesService::NotesService(engine::Engine &engine, commands::CommandService *commands)
    : m_engine(engine)
{
    engine::StepMachine::addHandler(engine, engine::StepOwner::Notes, name(),
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return notesStep(uin, step, text);
                                    });
    if (commands)
        commands->registry().add(commands::Command::BrowseNotes, [this](engine::Engine &, const commands::CommandRequest &q) {
            send(q.uin, showNotesList(q.uin));
        });
}

QString NotesService::notesFolder() const
{
    return m_engine.dataPath(QStringLiteral("Services/Notes"));
}

void NotesService::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

bool NotesService::openNotebook(Notebook &book)
{
    if (book.loadIndex())
        return true;
    book.createIndex(m_options.maxNotes, m_options.maxLength);
    return false;
}

QString NotesService::showNotesList(quint32 uin)
{
    Notebook book(notesFolder(), uin);
    m_engine.users().setStep(uin, kBrowse);
    if (!openNotebook(book))
        return kNoNotes;
    QStringList lines{QStringLiteral("Список заметок:")};
    const QList<NoteEntry> &entries = book.entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).value == u"T")
            lines << u'[' + QString::number(i + 1) + QStringLiteral("] ") + entries.at(i).title;
    }
    if (lines.size() == 1)
        return kNoNotes;
    lines << QStringLiteral("\n[+] Добавить.");
    return lines.join(u'\n');
}

QString NotesService::showNote(quint32 uin, int k)
{
    Notebook book(notesFolder(), uin);
    if (!book.noteExists(k))
        return kNotFound;
    const QStringList lines = book.readNote(k);
    QStringList out;
    for (int n = 1; n < lines.size(); ++n)
        out << QString::number(n) + QStringLiteral(") ") + lines.at(n);
    m_engine.users().setStep(uin, kShow + QString::number(k));
    return out.join(u'\n') + (out.isEmpty() ? QString() : QStringLiteral("\n"))
           + QStringLiteral("\n[-1] Изменить. [-2] Переименовать. [-3] Удалить. [0] Вернуться к списку.\n"
                            "Для изменения строки, отправьте ее номер.");
}

// A step about a note whose file has gone: said once, and the user is back at the list rather
// than held in a step that can only fail again.
QString NotesService::notFound(quint32 uin)
{
    return kNotFound + QStringLiteral("\n\n") + showNotesList(uin);
}

QString NotesService::addNote(quint32 uin, const QString &answer)
{
    const QString title = Notebook::cleanTitle(answer).trimmed();
    if (title.isEmpty())
        return QStringLiteral("Вы не указали название заметки");
    Notebook book(notesFolder(), uin);
    openNotebook(book);
    if (title.size() > book.maxLength())
        return QStringLiteral("Максимальный размер текста заметки - ") + QString::number(book.maxLength())
               + QStringLiteral(" символов.");
    if (book.maxNotes() > 0 && book.listedCount() >= book.maxNotes()) {
        m_engine.users().setStep(uin, kBrowse);
        return QStringLiteral("Достигнут лимит заметок: ") + QString::number(book.maxNotes()) + u'.';
    }
    book.entries().append({title, QStringLiteral("T")});
    const int k = int(book.entries().size());
    if (!book.saveIndex())
        return QStringLiteral("Вы не указали название заметки");
    book.writeNote(k, {title + QStringLiteral(" - ") + m_engine.clock().now().date().toString(QStringLiteral("dd.MM.yyyy"))});
    m_engine.users().setStep(uin, kEditContent + QString::number(k));
    return QStringLiteral("Заметка создана. ") + kContentPrompt;
}

QString NotesService::noteStep(quint32 uin, int k, const QString &answer)
{
    const QString a = answer.trimmed();
    if (a == u"0")
        return showNotesList(uin);
    Notebook book(notesFolder(), uin);
    book.loadIndex();
    if (a == u"-3") {
        if (!book.deleteNote(k))
            return kNotFound;
        return QStringLiteral("Заметка удалена.\n\n") + showNotesList(uin);
    }
    if (!book.noteExists(k))
        return notFound(uin);
    if (a == u"-1") {
        m_engine.users().setStep(uin, kEditContent + QString::number(k));
        return kContentPrompt;
    }
    if (a == u"-2") {
        m_engine.users().setStep(uin, kEditTitle + QString::number(k));
        const QString title = k <= book.entries().size() ? book.entries().at(k - 1).title : QString();
        return QStringLiteral("Текущее название: ") + title + QStringLiteral("\nВведите новое значение. [0] Вернуться назад.");
    }
    const std::optional<int> n = engine::StepValue::answerInt(a);
    if (!n)
        return kBadNumber;
    const QStringList lines = book.readNote(k);
    if (*n <= 0 || *n >= lines.size())
        return QStringLiteral("Строка не найдена.");
    m_engine.users().setStep(uin, kEditLine + QString::number(k) + u'=' + QString::number(*n));
    return QStringLiteral("Строка: ") + lines.at(*n)
           + QStringLiteral("\n[1] Вставить еще строку. [2] Удалить строку.\nВведите новое значение...<br> - Перенос строки "
                            "(в любом месте)");
}

QString NotesService::editLineStep(quint32 uin, int k, int n, const QString &answer, bool *reply)
{
    Notebook book(notesFolder(), uin);
    QStringList lines = book.readNote(k);
    if (lines.isEmpty()) {
        // Silent, as the line dialog is; but not left in it.
        m_engine.users().setStep(uin, kNil);
        *reply = false;
        return {};
    }
    const QString a = answer.trimmed();
    if (a == u"0")
        return showNote(uin, k);
    if (n <= 0 || n >= lines.size())
        return QStringLiteral("Строка не найдена.");
    if (a == u"2") {
        lines.removeAt(n);
        book.writeNote(k, lines);
        return QStringLiteral("Строка удалена. [0] Показать заметку.");
    }
    if (a == u"1") {
        // The reply says a line was added: an empty one after line n, which the next answer fills.
        lines.insert(n + 1, QString());
        book.writeNote(k, lines);
        m_engine.users().setStep(uin, kEditLine + QString::number(k) + u'=' + QString::number(n + 1));
        return QStringLiteral("Строка добавлена. [1] Добавить еще. [0] Показать заметку.");
    }
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString text = answer;
    text.replace(br, QStringLiteral("\n"));
    const QStringList replacement = store::splitLines(text);
    lines.removeAt(n);
    for (qsizetype i = 0; i < replacement.size(); ++i)
        lines.insert(n + i, replacement.at(i));
    if (replacement.isEmpty())
        lines.insert(n, QString());
    book.writeNote(k, lines);
    return QStringLiteral("Строка изменена.\n\n") + showNote(uin, k);
}

bool NotesService::notesStep(quint32 uin, const QString &step, const QString &text)
{
    const QString a = text.trimmed();
    if (step == kBrowse) {
        if (text.isEmpty())
            return false;
        if (a == u"0") {
            m_engine.users().setStep(uin, kNil);
            send(uin, QStringLiteral("Вы вышли из списка заметок."));
        } else if (a == u"+") {
            Notebook book(notesFolder(), uin);
            openNotebook(book);
            if (book.maxNotes() > 0 && book.listedCount() >= book.maxNotes()) {
                send(uin, QStringLiteral("Достигнут лимит заметок: ") + QString::number(book.maxNotes()) + u'.');
            } else {
                m_engine.users().setStep(uin, kAdd);
                send(uin, QStringLiteral("Введите заголовок новой заметки. [0] Вернуться назад."));
            }
        } else if (const std::optional<int> k = engine::StepValue::answerInt(a)) {
            if (*k == 0) {
                m_engine.users().setStep(uin, kNil);
                send(uin, QStringLiteral("Вы вышли из заметок"));
            } else {
                send(uin, showNote(uin, *k));
            }
        } else {
            send(uin, kBadNumber);
        }
        return true;
    }
    if (step == kAdd) {
        send(uin, a == u"0" ? showNotesList(uin) : addNote(uin, text));
        return true;
    }
    if (step.startsWith(kEditContent)) {
        const std::optional<int> k = stepNumber(step, kEditContent);
        if (!k) {
            send(uin, showNotesList(uin));
            return true;
        }
        if (a == u"0") {
            send(uin, showNote(uin, *k));
            return true;
        }
        if (a.isEmpty()) {
            send(uin, QStringLiteral("Содержимое заметки не должно быть пустым."));
            return true;
        }
        Notebook book(notesFolder(), uin);
        QStringList lines = book.readNote(*k);
        if (lines.isEmpty()) {
            send(uin, notFound(uin));
            return true;
        }
        lines = QStringList{lines.first()} + store::splitLines(text);
        book.writeNote(*k, lines);
        send(uin, QStringLiteral("Заметка сохранена.\n\n") + showNotesList(uin));
        return true;
    }
    if (step.startsWith(kEditTitle)) {
        const std::optional<int> k = stepNumber(step, kEditTitle);
        if (!k) {
            send(uin, showNotesList(uin));
            return true;
        }
        if (a == u"0") {
            send(uin, showNote(uin, *k));
            return true;
        }
        const QString title = Notebook::cleanTitle(text).trimmed();
        if (title.isEmpty()) {
            send(uin, QStringLiteral("Название заметки не должно быть пустым."));
            return true;
        }
        Notebook book(notesFolder(), uin);
        if (!book.loadIndex() || *k < 1 || *k > book.entries().size()) {
            send(uin, notFound(uin));
            return true;
        }
        book.entries()[*k - 1].title = title;
        book.saveIndex();
        send(uin, QStringLiteral("Название изменено.") + showNotesList(uin));
        return true;
    }
    if (step.startsWith(kEditLine)) {
        const QString data = step.mid(kEditLine.size());
        const qsizetype eq = data.indexOf(u'=');
        const std::optional<int> k = eq > 0 ? engine::StepValue::answerInt(data.left(eq)) : std::nullopt;
        const std::optional<int> n = eq > 0 ? engine::StepValue::answerInt(data.mid(eq + 1)) : std::nullopt;
        if (!k || !n) {
            send(uin, showNotesList(uin));
            return true;
        }
        bool reply = true;
        const QString out = editLineStep(uin, *k, *n, text, &reply);
        if (reply)
            send(uin, out);
        return true;
    }
    if (step.startsWith(kShow)) {
        const std::optional<int> k = stepNumber(step, kShow);
        send(uin, k ? noteStep(uin, *k, text) : showNotesList(uin));
        return true;
    }
    return false;
}

} // namespace mervok::notes
