#pragma once

#include "pagelink/FileMirror.h"

#include <QJSValue>
#include <QString>

#include <memory>

class File;

// The script mirror of a page's file element. Every lookup makes a new mirror, which the file
// element owns in place of the one before; the mirror holds the element weakly.
class JSFile : public FileMirror {
    Q_OBJECT
    Q_PROPERTY(QString scr READ scr WRITE setScr)
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    // A new mirror, bound both ways to the file element.
    static JSFile* bindTo(const std::shared_ptr<File>& file);

    QString scr() const;
    void setScr(const QString& source);
    QString name() const;
    // The file's name in Documents/Download: a name that is not one plain file name is refused.
    void setName(const QString& name);
    Q_INVOKABLE void setOnFinishedListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnDownloadFinished(const QJSValue& name = QJSValue());

    void jsFileDownloadFinishedCallBack() override;
    void VrJSFileDownloadFinishedCallBack() override;

    std::weak_ptr<File> file;

private:
    JSFile() = default;
};
