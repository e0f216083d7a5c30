#pragma once

#include "ControlsFixture.h"
#include "controls/InputEditHooks.h"
#include "pagelink/InputEntity.h"

#include <QKeyEvent>

#include <memory>

// An input entity at a grid place, one row high, font size step 1 and no length limit.
inline std::shared_ptr<InputEntity> inputEntity(int type, int column = 1, int row = 1, int width = 0) {
    auto entity = std::make_shared<InputEntity>();
    entity->type = type;
    entity->point_x = column;
    entity->point_y = row;
    entity->width = width;
    entity->size = 1;
    entity->len1 = 1;
    entity->len2 = 1;
    entity->len3 = 1;
    entity->focus = 3;
    entity->param = QStringLiteral("field");
    return entity;
}

// The page controller's side, recording what the input reports; it refuses changes that insert
// refused text and refuses the focus while vetoing.
class RecordingHooks : public QObject, public InputEditHooks {
public:
    bool shouldBeginEditing(QWidget*) override { return !vetoFocus; }
    bool shouldChangeCharacters(QWidget*, int start, int length, const QString& replacement,
                                bool pasted) override {
        changes.append({start, length, replacement, pasted});
        return refused.isEmpty() || !replacement.contains(refused);
    }
    void editingBegan(QWidget*) override { ++began; }
    void editingEnded(QWidget*) override { ++ended; }
    void returnPressed(QWidget*) override { ++returns; }
    void tabPressed(QWidget*, bool forward) override { tabs.append(forward); }
    void cancelLastControlsTheFocus(QWidget* control) override { focused = control; }

    struct Change {
        int start;
        int length;
        QString replacement;
        bool pasted;
    };
    QList<Change> changes;
    QString refused;
    bool vetoFocus = false;
    int began = 0;
    int ended = 0;
    int returns = 0;
    QList<bool> tabs;
    QWidget* focused = nullptr;
};

inline void type(QWidget& widget, int key, const QString& text,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &press);
}
