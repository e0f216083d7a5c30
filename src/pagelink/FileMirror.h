#pragma once

#include <QObject>
#include <QString>

// The script's mirror of a file element (script/JSFile), which the element owns: the server link
// runs its listeners when the file's download finished.
class FileMirror : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The listeners of a finished download, named by the page's script; they get no arguments.
    virtual void jsFileDownloadFinishedCallBack() = 0;
    virtual void VrJSFileDownloadFinishedCallBack() = 0;

    QString jsCallBackName;
    QString VrJSCallBackName;
};
