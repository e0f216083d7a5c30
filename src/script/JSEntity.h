#pragma once

#include <QObject>

// The base of the option object and of the mirrors of controls that hold options.
class JSEntity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
