#include "pagelink/File.h"

#include "pagelink/FileEntity.h"

File::File(std::shared_ptr<FileEntity> entity) : fileEntity(std::move(entity)) {
    fileEntity->fileComponent = fileEntity->fileName;
}
