#pragma once
// A settings page laid out as titled groups of labelled controls, with helpers that create a
// control of the right kind for a table column and bind it in one step.

#include <QWidget>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace mervok::console {

class PageContext;

class FormPage : public QWidget
{
    Q_OBJECT
public:
    explicit FormPage(PageContext &context, QWidget *parent = nullptr);

    // Following controls go into a new group with this title.
    QGroupBox *group(const QString &title);
    // A note in the current group, in the muted colour of explanations.
    void note(const QString &text);
    // A row with a label and any widget.
    void row(const QString &label, QWidget *field);
    void row(QWidget *field);

    // A control for a column of the active Settings (profile) or Commands row: a check box for
    // Yes/No, a number for Integer, a line for Text and a memo for Memo; the name becomes its object
    // name, the text its label. Returns the control (disabled when the column is not there).
    QWidget *profileField(const QString &column, const QString &text, const QString &objectName = {});
    QWidget *commandField(const QString &column, const QString &text, const QString &objectName = {});
    // A control for a key of Settings.ini: a check box when text ends without ":", else a line.
    QCheckBox *optionCheck(const QString &section, const QString &key, const QString &text, const QString &objectName);
    QSpinBox *optionNumber(const QString &section, const QString &key, const QString &text, const QString &objectName,
                           int minimum, int maximum);
    QLineEdit *optionText(const QString &section, const QString &key, const QString &text, const QString &objectName);
    // One of two radio buttons stored as two keys, each holding the state of its own button.
    QRadioButton *optionRadio(const QString &section, const QString &key, const QString &text,
                              const QString &objectName);
    // A check box for an option the engine keeps only while it runs (every run starts with its
    // designed value).
    QCheckBox *runtimeCheck(bool &option, const QString &text, const QString &objectName);
    // A block of its own below the groups (a table, an editor).
    void block(QWidget *widget, int stretch = 0);

    // Ends the page: the groups stay at the top.
    void finish();
    PageContext &context() const { return m_context; }

private:
    QWidget *columnField(bool profile, const QString &column, const QString &text, const QString &objectName);

    PageContext &m_context;
    QVBoxLayout *m_column;
    QFormLayout *m_form = nullptr;
};

} // namespace mervok::console
