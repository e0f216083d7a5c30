#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

struct PrintEntity;

// The print element of a page: one PRINT entity and the page controller its result goes back to.
class Print {
public:
    Print(QObject* controller, std::shared_ptr<PrintEntity> entity);

    QPointer<QObject> controller;
    std::shared_ptr<PrintEntity> printEntity;
};
