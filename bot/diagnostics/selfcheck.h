#pragma once
// The configuration self-check: inspects the database, the command words, users, rooms, the
// profile and the probed features, and fills the error list with what it finds.

#include <QString>

#include "bot/diagnostics/selfcheckprobes.h"
#include "bot/store/rows.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::diagnostics {

class ErrorList;

class SelfCheck
{
public:
    SelfCheck(engine::Engine &engine, ErrorList &list, const SelfCheckProbes &probes);

    // RunSelfCheck: clears the list, runs every check in order, sets the caption and writes the
    // event log. Returns the number of entries recorded.
    int run();

private:
    void add(int kind, const QString &text);
    void checkCommands();
    void checkUsers();
    void checkRooms();
    void checkSettings();
    void checkOtherTables();
    void checkConsoleChoices();
    void checkRegistrationFields();
    void checkDropDownLists();
    void checkAntiBot();
    // Each column of the table with empty fields, once.
    void reportEmptyFields(store::TableId table, const QList<store::Field> &sampleColumns,
                           const std::function<void(const store::Rows::EmptyField &)> &fn);

    engine::Engine &m_engine;
    ErrorList &m_list;
    const SelfCheckProbes &m_probes;
};

} // namespace mervok::diagnostics
