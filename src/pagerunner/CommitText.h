#pragma once

#include <QString>

#include <optional>

// A request text that a commit appends the page's values to. Values go out percent-escaped in the
// code page of the request; a value the code page cannot hold refuses the whole text, since sending
// it changed would hand the server a value the operator never entered.
class CommitText {
public:
    explicit CommitText(const QString& request) : text_(request) {}

    // The escaped value; nothing, and the text refused, when the code page cannot hold it.
    std::optional<QString> escaped(const QString& value);
    // The escaped value; empty, and the text refused, when the code page cannot hold it.
    QString encoded(const QString& value) { return escaped(value).value_or(QString()); }
    // Appends "&" key "=" value, the value as given.
    void item(const QString& key, const QString& value);
    void append(const QString& piece) { text_ += piece; }
    bool refused() const { return refused_; }
    const QString& text() const { return text_; }

    // What the operator is told of a value the code page cannot hold, naming its input by its key
    // when it has one.
    static QString unsendableMessage(const QString& key);
    // The key of a parameter name: without a leading "#".
    static QString keyOf(const QString& param);
    // The memory name of a parameter name that starts with "#"; empty for any other.
    static QString memoryNameOf(const QString& param);
    // Stores the value under the name in the parameter memory of the run.
    static void remember(const QString& name, const QString& value);
    // Remembers the value of a parameter whose name starts with "#", under its memory name.
    static void rememberMarked(const QString& param, const QString& value);

private:
    QString text_;
    bool refused_ = false;
};
