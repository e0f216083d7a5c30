#include "ColourCodePictures.h"

#include <QGuiApplication>

#include <cstdio>

// Writes the sample colour code pictures into the folder given, for Tarvo --camera-pictures.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: colour_code_pictures FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!ColourCodePictures::writeSampleFolder(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
