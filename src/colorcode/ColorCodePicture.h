#pragma once

#include "colorcode/ColourCodeState.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QPainter;

// The last decoded frame, stretched over the view, with a red outline around each code found in it.
class ColorCodePicture : public QWidget {
    Q_OBJECT
public:
    explicit ColorCodePicture(QWidget* parent = nullptr);

    void showDecoded(QImage picture, std::vector<codes> results);
    // A line of text in place of the picture, such as the camera notice.
    void showNotice(const QString& text);
    const QString& notice() const { return notice_; }
    const QImage& picture() const { return picture_; }
    const std::vector<codes>& results() const { return results_; }

    // Draws the frame into area and the outlines scaled from frame pixels to it.
    static void paint(QPainter& painter, const QRect& area, const QImage& picture,
                      const std::vector<codes>& results);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    std::vector<codes> results_;
    QString notice_;
};
