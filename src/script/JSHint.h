#pragma once

#include <QObject>

#include <memory>

struct HintEntity;

// The script mirror of a page hint.
class JSHint : public QObject {
    Q_OBJECT
public:
    explicit JSHint(std::shared_ptr<HintEntity> entity);

    // The page controller in charge plays the hint at once, on the calling thread.
    Q_INVOKABLE void play();

    std::weak_ptr<HintEntity> hintEntity;
};
