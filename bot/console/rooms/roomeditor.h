#pragma once
// The room editor: every field of one Rooms row in a dialog, written by the room's key when
// the operator presses OK. Opened from the rooms grid.
//
// Depends on: the engine's Rooms table (rows by key).

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace mervok::engine {
class Engine;
}

namespace mervok::console {

class RoomEditor : public QDialog
{
    Q_OBJECT
public:
    RoomEditor(engine::Engine &engine, int roomId, QWidget *parent = nullptr);

    // False when the room no longer exists.
    bool isValid() const { return m_valid; }
    // Writes the fields; false (with the reason shown) when the name is empty or the write failed.
    bool save();

private:
    engine::Engine &m_engine;
    int m_id;
    bool m_valid = false;
    QLineEdit *m_name, *m_password, *m_author, *m_moderator;
    QPlainTextEdit *m_description, *m_startMsg;
    QComboBox *m_type;
    QSpinBox *m_max, *m_access, *m_icon, *m_feedbackUin;
    QCheckBox *m_vip, *m_enabled, *m_feedbackHistory;
};

} // namespace mervok::console
