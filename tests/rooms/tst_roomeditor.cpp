#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "roomsfixture.h"

#include "bot/console/rooms/roomeditor.h"
#include "bot/store/columns.h"

using mervok::store::Rooms;

// The room editor, drawn offscreen on a real database: it shows a room's fields and writes
// what the operator changed by the room's key.
class TestRoomEditor : public QObject
{
    Q_OBJECT
private slots:
    void showsAndWritesTheRoom();
};

void TestRoomEditor::showsAndWritesTheRoom()
{
    RoomsFixture f;
    f.addRoom(2, "Вторая", {{Rooms::maxpeoples, 5}, {Rooms::asvip, true}});
    mervok::console::RoomEditor editor(*f.engine, 2);
    QVERIFY(editor.isValid());
    auto *name = editor.findChild<QLineEdit *>("eRoomName");
    QVERIFY(name);
    QCOMPARE(name->text(), QString("Вторая"));
    const QList<QSpinBox *> spins = editor.findChildren<QSpinBox *>();
    QVERIFY(std::any_of(spins.begin(), spins.end(), [](QSpinBox *s) { return s->value() == 5; }));
    name->setText("Беседка");
    for (QSpinBox *s : spins) {
        if (s->value() == 5)
            s->setValue(12);
    }
    QVERIFY(editor.save());
    QCOMPARE(f.roomRows().value({Rooms::ID, 2}, Rooms::roomName).toString(), QString("Беседка"));
    QCOMPARE(f.roomRows().value({Rooms::ID, 2}, Rooms::maxpeoples).toInt(), 12);
    QCOMPARE(f.roomRows().value({Rooms::ID, 2}, Rooms::asvip).toBool(), true);
    // The other rooms are untouched.
    QCOMPARE(f.roomRows().value({Rooms::ID, 1}, Rooms::roomName).toString(), QString("Общая"));

    mervok::console::RoomEditor missing(*f.engine, 44);
    QVERIFY(!missing.isValid());
}

QTEST_MAIN(TestRoomEditor)
#include "tst_roomeditor.moc"
