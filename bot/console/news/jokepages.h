#pragma once
// The jokes pages: "Список анекдотов" (the Jokes table with the rating filter, the rating options
// and the template), "Категории" and "Импорт".

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QDateEdit;
class QPlainTextEdit;

namespace mervok::news {
class JokeService;
}

namespace mervok::console {

class PageContext;
class TableModel;

// The operator's joke editor, bound to one joke by its ID.
class JokeEditor : public QDialog
{
    Q_OBJECT
public:
    JokeEditor(PageContext &context, int jokeId, QWidget *parent = nullptr);
    bool isValid() const { return m_valid; }
    // Writes the joke's row; false when it could not be written.
    bool save();

private:
    PageContext &m_context;
    int m_id;
    bool m_valid = false;
    QPlainTextEdit *m_text;
    QDateEdit *m_date;
    QSpinBox *m_rate;
    QSpinBox *m_step;
    QLineEdit *m_author;
    QComboBox *m_category;
};

class JokesPage : public QWidget
{
    Q_OBJECT
public:
    JokesPage(PageContext &context, news::JokeService &jokes, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyFilter(bool on);
    void editSelected();

    PageContext &m_context;
    news::JokeService &m_jokes;
    TableModel *m_model;
    QTableView *m_grid;
    QComboBox *m_op;
    QSpinBox *m_number;
};

class JokeCategoriesPage : public QWidget
{
    Q_OBJECT
public:
    JokeCategoriesPage(PageContext &context, news::JokeService &jokes, QWidget *parent = nullptr);

protected:
    // The list goes to its file when the operator leaves the page.
    void hideEvent(QHideEvent *event) override;

private:
    void show();
    void takeFromList();

    news::JokeService &m_jokes;
    QListWidget *m_list;
    QLineEdit *m_name;
};

class JokeImportPage : public QWidget
{
    Q_OBJECT
public:
    JokeImportPage(PageContext &context, news::JokeService &jokes, QWidget *parent = nullptr);

    void choose(const QString &path);
    void start();

private:
    PageContext &m_context;
    news::JokeService &m_jokes;
    QString m_path;
    QLineEdit *m_file;
    QRadioButton *m_lines;
    QRadioButton *m_bySeparator;
    QLineEdit *m_separator;
    QCheckBox *m_useAuthor;
    QLineEdit *m_author;
    QCheckBox *m_useDate;
    QDateEdit *m_date;
    QCheckBox *m_useRate;
    QSpinBox *m_rate;
    QCheckBox *m_useCategory;
    QComboBox *m_category;
    QProgressBar *m_progress;
    QPushButton *m_start;
};

} // namespace mervok::console
