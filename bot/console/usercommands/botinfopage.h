#pragma once
// "Информация о боте": the text the bot-information command answers (Resources/BotInfo.txt, with
// the card placeholders) and the group whose members the administrators' list names.

#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace mervok::usercommands {
class UserCommandService;
}

namespace mervok::console {

class PageContext;

class BotInfoPage : public QWidget
{
    Q_OBJECT
public:
    BotInfoPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent = nullptr);
    ~BotInfoPage() override;

    // Writes an edit that is still waiting (edits are written a moment after the last key).
    bool flush();

private:
    bool save();

    QString m_path;
    QPlainTextEdit *m_text;
    QLabel *m_state;
    QTimer m_saveSoon;
};

} // namespace mervok::console
