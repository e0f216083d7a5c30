#pragma once

#include <QString>

// Where the application keeps its files: the Documents folder ($TARVO_DOCUMENTS, else
// <AppDataLocation>/Documents) and the application's private temporary folder inside it.
class DataRoot {
public:
    static QString documentsPath();
    static QString temporaryPath();
    // Documents/<folder>, without creating it.
    static QString documentsFolder(const QString& folder);
};
