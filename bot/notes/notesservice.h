#pragma once
// Users' private notes: the notes dialog opened by the browsenotes command, over the files of
// Services/Notes (see Notebook).
//
// Depends on: the engine (users' steps, delivery, clock), the step machine and, given by the
// application root, the command service (may be null).

#include <QString>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::notes {

class Notebook;

struct NotesOptions
{
    int maxNotes = 20;    // eMaxNotes: written into a new index
    int maxLength = 500;  // eMaxLengthNote: written into a new index, the longest title
};

class NotesService : public engine::Service
{
public:
    NotesService(engine::Engine &engine, commands::CommandService *commands);

    QString name() const override { return QStringLiteral("notes"); }
    NotesOptions &options() { return m_options; }

    // The list; sets the step "browsenotes".
    QString showNotesList(quint32 uin);
    // Note k; sets the step "shownote" + k. "Заметка не найдена." when its file is missing.
    QString showNote(quint32 uin, int k);
    bool notesStep(quint32 uin, const QString &step, const QString &text);

    QString notesFolder() const;

private:
    bool openNotebook(Notebook &book);
    QString addNote(quint32 uin, const QString &title);
    QString noteStep(quint32 uin, int k, const QString &answer);
    QString editLineStep(quint32 uin, int k, int n, const QString &answer, bool *reply);
    QString notFound(quint32 uin);
    void send(quint32 uin, const QString &text);

    engine::Engine &m_engine;
    NotesOptions m_options;
};

} // namespace mervok::notes
