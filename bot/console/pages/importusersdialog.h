#pragma once
// The import of users from a delimited text file ("Импорт списка пользователей из TXT файла"):
// each line is one user, its values in the order the operator chose. Lines are taken one by one;
// a line that cannot make a sound row (a bad UIN, a UIN the table or the file already has, a count
// of values that does not fit the order, a value its column cannot hold) is refused and reported
// with its reason, and nothing of it is written. The good lines are imported.

#include <functional>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace mervok::store {
class Rows;
}

namespace mervok::console {

class PageContext;

class UserTextImport
{
public:
    struct Refusal
    {
        int line = 0; // 1-based line of the file
        QString text; // the line as the file has it
        QString reason;
    };
    struct Result
    {
        bool ran = false;      // false: the file could not be read or the order is unusable
        QString failure;       // why it did not run, or why it stopped part way
        int imported = 0;
        QList<Refusal> refused;
    };

    QString separator = QStringLiteral(";");
    QStringList order; // column names, in the order of the values of a line
    bool generateIds = false;
    // The values a new row starts with, before the line's values are applied.
    QList<std::pair<QString, QVariant>> initialValues;
    // Called after each line with the lines done and the lines in all.
    std::function<void(int done, int total)> progress;

    Result run(store::Rows &users, const QString &path) const;
    Result run(store::Rows &users, const QStringList &lines) const;

    // A refusal as the report lists it.
    static QString reportLine(const Refusal &refusal);
};

class ImportUsersDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportUsersDialog(PageContext &context, QWidget *parent = nullptr);

    QLineEdit *fileEdit() const { return m_file; }
    QLineEdit *separatorEdit() const { return m_separator; }
    QListWidget *available() const { return m_available; }
    QListWidget *order() const { return m_order; }
    QCheckBox *generateIds() const { return m_generate; }
    QPushButton *startButton() const { return m_start; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *statusLine() const { return m_status; }
    QListWidget *report() const { return m_report; }
    QString previewText() const;

    // "Старт". Returns what the import did (ran false when it did not start).
    UserTextImport::Result start();
    void moveToOrder();
    void moveToAvailable();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillAvailable();
    void showPreview();
    void updateButtons();
    void setStatus(const QString &text);

    PageContext &m_context;
    QLineEdit *m_file;
    QPlainTextEdit *m_preview;
    QLineEdit *m_separator;
    QListWidget *m_available;
    QListWidget *m_order;
    QPushButton *m_toOrder;
    QPushButton *m_toAvailable;
    QCheckBox *m_generate;
    QPushButton *m_start;
    QProgressBar *m_progress;
    QLabel *m_status;
    QLabel *m_summary;
    QListWidget *m_report;
};

} // namespace mervok::console
