#pragma once
// The parse command editor (window "Парсинг"): the command word and whether users may use it,
// the page to load, the markers to look for, and what is put around the result.

#include <QDialog>

#include "bot/services/parsecommand.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace mervok::services {
class SiteParseService;
}

namespace mervok::console {

class Prompter;

class ParseEditor : public QDialog
{
    Q_OBJECT
public:
    ParseEditor(services::SiteParseService &service, Prompter *prompter, QWidget *parent = nullptr);

    // A new row (row -1) or the row to change.
    void editRow(int row);
    int row() const { return m_row; }
    // "Сохранить": adds or changes the row; false (nothing stored) when a field cannot be kept.
    bool save();

    services::ParseCommand command() const;
    void setCommand(const services::ParseCommand &command);
    QLineEdit *wordField() const { return m_word; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *startField() const { return m_start; }
    QLineEdit *endField() const { return m_end; }
    QComboBox *sizeChoice() const { return m_size; }
    QCheckBox *openCheck() const { return m_open; }

private:
    void clearInputs();

    services::SiteParseService &m_service;
    Prompter *m_prompter;
    int m_row = -1;
    QLineEdit *m_word;
    QCheckBox *m_open;
    QLineEdit *m_address;
    QComboBox *m_encoding;
    QLineEdit *m_start;
    QLineEdit *m_end;
    QComboBox *m_size;
    QLineEdit *m_prefix;
    QLineEdit *m_ending;
};

} // namespace mervok::console
