#pragma once

#include <memory>

struct FileEntity;

// The file element of one FILE entity of a page: what the page's download, upload and script
// file objects hold on to.
class File {
public:
    explicit File(std::shared_ptr<FileEntity> entity);

    std::shared_ptr<FileEntity> fileEntity;
};
