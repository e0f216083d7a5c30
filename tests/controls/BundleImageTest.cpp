#include "controls/BundleImage.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage comparable(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Read with the format its name gives, each bundled picture is the one Qt finds when it guesses,
// whatever its depth: one bit, a palette, sixteen bits.
TEST(BundleImage, EachBundledPictureIsThePictureQtReadsFromItsFile) {
    const QStringList names = QDir(QStringLiteral(":/images")).entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QStringLiteral(":/images/") + name;
        const QImage guessed(path);
        ASSERT_FALSE(guessed.isNull());
        EXPECT_EQ(BundleImage::image(name), guessed);
        EXPECT_EQ(comparable(BundleImage::pixmap(name)), comparable(QPixmap(path)));
    }
}

// A page of many option buttons asks for the same two pictures once per button.
TEST(BundleImage, APictureIsDecodedOnceAndAMissingOneIsNull) {
    const QString name = QStringLiteral("rb_true.png");
    EXPECT_EQ(BundleImage::pixmap(name).cacheKey(), BundleImage::pixmap(name).cacheKey());
    for (const char* missing : {"no-such-picture.png", "rb_true", ""}) {
        EXPECT_TRUE(BundleImage::image(QString::fromLatin1(missing)).isNull()) << missing;
        EXPECT_TRUE(BundleImage::pixmap(QString::fromLatin1(missing)).isNull()) << missing;
    }
}

} // namespace
